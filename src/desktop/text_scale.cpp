#include "desktop/text_scale.h"

#include <algorithm>
#include <cmath>

namespace zuvo::desktop {

namespace {
int grown(int css_px, double zoom) {
  return static_cast<int>(std::ceil(css_px * zoom - 1e-9));
}
}  // namespace

double zoom_within(double zoom, WindowSize layout, WindowSize room) {
  if (zoom <= 1 || room.width <= 0 || room.height <= 0 || layout.width <= 0 || layout.height <= 0) return zoom;
  const double fits =
      std::min(static_cast<double>(room.width) / layout.width, static_cast<double>(room.height) / layout.height);
  return std::max(1.0, std::min(zoom, fits));
}

ScaledWindow scale_window(double text_scale, WindowSize minimum, WindowSize initial, WindowSize work_area) {
  const double zoom = zoom_within(std::isfinite(text_scale) && text_scale > 0 ? text_scale : 1.0, minimum, work_area);
  const bool known_area = work_area.width > 0 && work_area.height > 0;
  // Smaller text leaves the page more room in the same window: the sizes never shrink.
  const double grow = std::max(zoom, 1.0);
  ScaledWindow scaled;
  scaled.zoom = zoom;
  scaled.minimum = {grown(minimum.width, grow), grown(minimum.height, grow)};
  scaled.initial = {grown(initial.width, grow), grown(initial.height, grow)};
  if (known_area) {
    scaled.initial.width = std::max(scaled.minimum.width, std::min(scaled.initial.width, work_area.width));
    scaled.initial.height = std::max(scaled.minimum.height, std::min(scaled.initial.height, work_area.height));
  }
  return scaled;
}

}  // namespace zuvo::desktop
