// The window under the desktop's text scaling. WebKitGTK zooms the whole page
// by the screen's font resolution (GNOME's "Large text", Xft/DPI), so at 1.25
// a 1080 × 720 window held a page of 864 × 576 CSS px and the frame, laid out
// for at least 1080 × 720, lost its controls. The window's sizes grow with the
// zoom instead, so the page keeps its layout and the user's text stays large;
// where the screen's work area, less the window manager's frame, cannot hold
// the grown minimum, the zoom is lowered until it can (below 1 if need be, so
// that the page keeps its 1080 × 720 CSS px).
#pragma once

namespace zuvo::desktop {

struct WindowSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// The window manager's frame around the window's inner area, in logical px.
struct FrameExtents {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  friend bool operator==(const FrameExtents&, const FrameExtents&) = default;
};

// What `area` holds of a window's inner area once `frame` is drawn round it;
// empty when `area` is (unknown).
WindowSize room_inside(WindowSize area, FrameExtents frame);

struct ScaledWindow {
  // The page zoom to apply: CSS px per logical pixel.
  double zoom = 1.0;
  WindowSize minimum;
  WindowSize initial;
};

// `text_scale` is the screen's font resolution over 96 (1 when unknown or not
// positive); `room` the most of the monitor's usable area the window's inner
// area may take (room_inside), empty (0 × 0) when unknown. `minimum` and
// `initial` are the window's sizes in CSS px at zoom 1. The sizes never
// exceed a known room.
ScaledWindow scale_window(double text_scale, WindowSize minimum, WindowSize initial, WindowSize room);

// `zoom`, lowered until `layout` CSS px fit in `room` logical px; as it is
// when they fit already or `room` is empty (unknown).
double zoom_within(double zoom, WindowSize layout, WindowSize room);

}  // namespace zuvo::desktop
