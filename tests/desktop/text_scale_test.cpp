/*
 * Holds the arithmetic of text scaling to fixed numbers, for a layout of 1080 × 720 and a first
 * window of 1440 × 900. scale_window turns a text scale and a work area into a zoom, a minimum and
 * an initial size, zoom_within lowers a zoom to what a view can hold, and room_inside takes the
 * frame off a work area. A size of 0 × 0 means not known and limits nothing.
 */
#include "desktop/text_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace zuvo::desktop {
namespace {

constexpr WindowSize kMinimum{1080, 720};
constexpr WindowSize kInitial{1440, 900};

struct Case {
  std::string what;
  double text_scale;
  WindowSize work_area;
  double zoom;
  WindowSize minimum;
  WindowSize initial;
};

TEST(TextScaleTest, TheWindowGrowsWithTheTextAsFarAsTheScreenHoldsIt) {
  const Case cases[] = {
      {"no scaling", 1.0, {1920, 1050}, 1.0, {1080, 720}, {1440, 900}},
      {"no scaling, unknown screen", 1.0, {0, 0}, 1.0, {1080, 720}, {1440, 900}},
      {"large text on a wide screen", 1.25, {2560, 1400}, 1.25, {1350, 900}, {1800, 1125}},
      {"large text, initial size kept on the screen", 1.25, {1920, 1050}, 1.25, {1350, 900}, {1800, 1050}},
      {"1.5 on a full-HD screen with no panel", 1.5, {1920, 1080}, 1.5, {1620, 1080}, {1920, 1080}},
      {"1.5 with a panel: the zoom drops until the minimum fits", 1.5, {1920, 1044}, 1.45, {1566, 1044}, {1920, 1044}},
      {"1.5 on an unknown screen", 1.5, {0, 0}, 1.5, {1620, 1080}, {2160, 1350}},
      {"a room smaller than the layout: zoom below 1", 1.25, {1024, 700}, 1024.0 / 1080, {1024, 683}, {1024, 700}},
      {"1366 × 768 less a frame: the zoom drops", 1.25, {1364, 736}, 736.0 / 720, {1104, 736}, {1364, 736}},
      {"no scaling, a room 1 px short of the layout", 1.0, {1364, 719}, 719.0 / 720, {1079, 719}, {1364, 719}},
      {"smaller text: more room, same window", 0.8, {1920, 1050}, 0.8, {1080, 720}, {1440, 900}},
      {"unknown resolution", -1.0, {1920, 1050}, 1.0, {1080, 720}, {1440, 900}},
      {"not a number", std::numeric_limits<double>::quiet_NaN(), {1920, 1050}, 1.0, {1080, 720}, {1440, 900}},
  };
  // For 1.5 on 1920 × 1044 the minimum would need 1080 px of height, so the zoom becomes 1044 /
  // 720 = 1.45 and the minimum 1566 × 1044; the initial 2088 × 1305 is then cut to the work area.
  for (const auto& c : cases) {
    const ScaledWindow scaled = scale_window(c.text_scale, kMinimum, kInitial, c.work_area);
    EXPECT_NEAR(scaled.zoom, c.zoom, 1e-9) << c.what;
    EXPECT_EQ(scaled.minimum, c.minimum) << c.what;
    EXPECT_EQ(scaled.initial, c.initial) << c.what;
    // What the page gets: the minimum window always holds the layout's 1080 × 720 CSS px.
    EXPECT_GE(scaled.minimum.width / scaled.zoom, kMinimum.width - 1e-9) << c.what;
    // This is why the minimum is rounded up: at zoom 1024 / 1080 the height is 682.67, and 683 px
    // hold 720.4 CSS px where 682 would hold 719.3.
    EXPECT_GE(scaled.minimum.height / scaled.zoom, kMinimum.height - 1e-9) << c.what;
  }
}

TEST(TextScaleTest, AWindowSmallerThanItsMinimumLowersTheZoomUntilTheLayoutFits) {
  // The view's size when a window manager ignores the minimum, or there is none.
  EXPECT_NEAR(zoom_within(1.5, kMinimum, {1620, 1080}), 1.5, 1e-9);
  EXPECT_NEAR(zoom_within(1.5, kMinimum, {2000, 1400}), 1.5, 1e-9);
  // The tighter side decides: 1350 / 1080 = 1.25 is below 1080 / 720 = 1.5. In the next line the
  // height does, with 792 / 720 = 1.1.
  EXPECT_NEAR(zoom_within(1.5, kMinimum, {1350, 1080}), 1.25, 1e-9);
  EXPECT_NEAR(zoom_within(1.5, kMinimum, {1620, 792}), 1.1, 1e-9);
  // Below 1 if need be: the page keeps the layout's 1080 × 720 CSS px.
  EXPECT_NEAR(zoom_within(1.5, kMinimum, {800, 600}), 800.0 / 1080, 1e-9);
  EXPECT_NEAR(zoom_within(1.0, kMinimum, {1366, 719}), 719.0 / 720, 1e-9);
  // Not yet allocated: the zoom stays until the view has a size.
  EXPECT_NEAR(zoom_within(1.5, kMinimum, {0, 0}), 1.5, 1e-9);
  // Text at its size or smaller is never raised.
  EXPECT_NEAR(zoom_within(0.8, kMinimum, {1920, 1050}), 0.8, 1e-9);
}

TEST(TextScaleTest, TheRoomIsTheWorkAreaLessTheFrame) {
  struct RoomCase {
    std::string what;
    WindowSize area;
    FrameExtents frame;
    WindowSize room;
  };
  const RoomCase cases[] = {
      {"no frame (none reported yet)", {1366, 768}, {}, {1366, 768}},
      {"a title bar and borders", {1366, 768}, {1, 1, 27, 4}, {1364, 737}},
      {"an unknown work area stays unknown", {0, 0}, {1, 1, 27, 4}, {0, 0}},
      {"a negative side counts as none", {1920, 1080}, {-5, 0, 30, 0}, {1920, 1050}},
  };
  // The first two extents come off the width and the last two off the height: 1366 - 1 - 1 = 1364
  // and 768 - 27 - 4 = 737.
  for (const auto& c : cases) EXPECT_EQ(room_inside(c.area, c.frame), c.room) << c.what;
}

}  // namespace
}  // namespace zuvo::desktop
