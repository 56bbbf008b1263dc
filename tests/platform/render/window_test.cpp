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

}  // namespace
}  // namespace eng
