// Window coordinates to engine screen space, which the pointer events of
// the mouse and of touches go through.
#include "platform/render/window.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(WindowToScreen, FlipsYAndScalesToDrawablePixels) {
  struct Case {
    Vec2 window;
    PixelSize windowSize, drawable;
    Vec2 screen;
  };
  const Case cases[] = {
      {{0, 0}, {540, 960}, {540, 960}, {0, 960}},           // top-left corner
      {{540, 960}, {540, 960}, {540, 960}, {540, 0}},       // bottom-right corner
      {{100, 200}, {540, 960}, {540, 960}, {100, 760}},     // same size: y only
      {{100, 200}, {540, 960}, {1080, 1920}, {200, 1520}},  // high density: twice the pixels
      {{10, 10}, {0, 0}, {540, 960}, {10, 950}},            // a minimised window reports no size
  };
  for (const Case& c : cases) {
    const Vec2 s = windowToScreen(c.window, c.windowSize, c.drawable);
    EXPECT_FLOAT_EQ(s.x, c.screen.x);
    EXPECT_FLOAT_EQ(s.y, c.screen.y);
  }
}

TEST(WindowPlace, AKeptPositionCountsOnlyWhereItsTopCanBeGrabbed) {
  const std::vector<std::pair<PixelPoint, PixelSize>> displays{{{0, 0}, {1920, 1080}}, {{1920, 0}, {1280, 1024}}};
  struct Case {
    const char* what;
    PixelPoint position;
    bool reachable;
  };
  const Case cases[] = {
      {"on the first display", {100, 50}, true},
      {"on the second display", {2500, 300}, true},
      {"across both", {1700, 10}, true},
      {"mostly off the left edge, 90 points in view", {-450, 10}, true},
      {"40 points in view, too few to grab", {-500, 10}, false},
      {"off the left edge", {-600, 10}, false},
      {"below the second display, on no display", {2500, 1030}, false},
      {"where a third display was", {3300, 100}, false},
      {"above every display", {100, -200}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(reachable(c.position, {540, 960}, displays), c.reachable) << c.what;
  EXPECT_FALSE(reachable({0, 0}, {540, 960}, {}));
}

}  // namespace
}  // namespace eng
