#include "desktop/text_scale.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zuvo::desktop {

namespace {
int grown(int css_px, double zoom) {
  return static_cast<int>(std::ceil(css_px * zoom - 1e-9));
}

bool known(WindowSize size) {
  return size.width > 0 && size.height > 0;
}

// The largest zoom at which `layout` fits in `room`; unbounded when either is unknown.
double fitting_zoom(WindowSize layout, WindowSize room) {
  if (!known(room) || !known(layout)) return std::numeric_limits<double>::infinity();
  return std::min(static_cast<double>(room.width) / layout.width, static_cast<double>(room.height) / layout.height);
}
}  // namespace

WindowSize room_inside(WindowSize area, FrameExtents frame) {
  if (!known(area)) return {};
  return {std::max(1, area.width - std::max(0, frame.left) - std::max(0, frame.right)),
          std::max(1, area.height - std::max(0, frame.top) - std::max(0, frame.bottom))};
}

double zoom_within(double zoom, WindowSize layout, WindowSize room) {
  return std::min(zoom, fitting_zoom(layout, room));
}

ScaledWindow scale_window(double text_scale, WindowSize minimum, WindowSize initial, WindowSize room) {
  const double fits = fitting_zoom(minimum, room);
  ScaledWindow scaled;
  scaled.zoom = std::min(std::isfinite(text_scale) && text_scale > 0 ? text_scale : 1.0, fits);
  // Smaller text leaves the page more room in the same window: the sizes
  // shrink only where the room is smaller than the layout.
  const double grow = std::min(std::max(scaled.zoom, 1.0), fits);
  scaled.minimum = {grown(minimum.width, grow), grown(minimum.height, grow)};
  scaled.initial = {grown(initial.width, grow), grown(initial.height, grow)};
  if (known(room)) {
    scaled.minimum = {std::min(scaled.minimum.width, room.width), std::min(scaled.minimum.height, room.height)};
    scaled.initial.width = std::clamp(scaled.initial.width, scaled.minimum.width, room.width);
    scaled.initial.height = std::clamp(scaled.initial.height, scaled.minimum.height, room.height);
  }
  return scaled;
}

}  // namespace zuvo::desktop
