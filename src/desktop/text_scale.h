// The window under the desktop's text scaling. WebKitGTK zooms the whole page
// by the screen's font resolution (GNOME's "Large text", Xft/DPI), so at 1.25
// a 1080 × 720 window held a page of 864 × 576 CSS px and the frame, laid out
// for at least 1080 × 720, lost its controls. The window's sizes grow with the
// zoom instead, so the page keeps its layout and the user's text stays large;
// where the screen's work area cannot hold the grown minimum, the zoom is
// lowered until it can.
#pragma once

namespace zuvo::desktop {

struct WindowSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

struct ScaledWindow {
  // The page zoom to apply: CSS px per logical pixel.
  double zoom = 1.0;
  WindowSize minimum;
  WindowSize initial;
};

// `text_scale` is the screen's font resolution over 96 (1 when unknown or not
// positive); `work_area` the monitor's usable area, empty (0 × 0) when unknown.
// `minimum` and `initial` are the window's sizes in CSS px at zoom 1.
ScaledWindow scale_window(double text_scale, WindowSize minimum, WindowSize initial, WindowSize work_area);

// `zoom`, lowered (not below 1) until `layout` CSS px fit in `room` logical
// px; as it is when it is 1 or less or `room` is empty (unknown).
double zoom_within(double zoom, WindowSize layout, WindowSize room);

}  // namespace zuvo::desktop
