/*
 * Checks where rectangles end up on a 540 x 960 screen, given their anchors, pivot, size, offset
 * and parents. Layouts are in canvas units and results in pixels, at half a pixel a unit. The
 * frame is found by walking up from a rect or top-down by the draw list, and both ways must agree.
 */
#include "platform/ui/ui_rect.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/base/log.h"
#include "tests/platform/ui/ui_fixture.h"

namespace eng {
namespace {

using uitest::RectLayout;
using uitest::UiWorld;

void expectBounds(const UiBounds& got, const UiBounds& want) {
  EXPECT_NEAR(got.min.x, want.min.x, 1e-3);
  EXPECT_NEAR(got.min.y, want.min.y, 1e-3);
  EXPECT_NEAR(got.max.x, want.max.x, 1e-3);
  EXPECT_NEAR(got.max.y, want.max.y, 1e-3);
}

struct LayoutCase {
  const char* name;
  RectLayout layout;
  UiBounds pixels;  // on the 540 x 960 screen at factor 0.5
};

// In the first case the anchor is the corner (1080, 1920) and the offset puts the pivot at (1070,
// 1900). A size of 200 x 100 below and left of it gives units (870, 1800)-(1070, 1900), halved to
// the expected pixels. In the stretched case the size of -20 is added to the parent's 1080,
// leaving 10 units free on each side.
TEST(UiRect, PlacesByAnchorsPivotAndOffsetUnderTheCanvasFactor) {
  const LayoutCase cases[] = {
      {"top-right corner, pivot at its own top-right",
       {{1, 1}, {1, 1}, {1, 1}, {200, 100}, {-10, -20, 0}},
       {{435, 900}, {535, 950}}},
      {"stretched with a 10 unit inset", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {}}, {{5, 5}, {535, 955}}},
      {"centred, moved right",
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {100, 0, 0}},
       {{295, 455}, {345, 505}}},
      {"bottom strip stretched across", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 200}, {0, 40, 0}}, {{0, 20}, {540, 120}}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    UiWorld ui;
    SceneObject& obj = ui.rect(*ui.canvasObject, "r", c.layout);
    expectBounds(obj.get<UiRect>()->screenFrame(UiWorld::kScreen).screenBounds(), c.pixels);
  }
}

TEST(UiRect, ChildrenFollowTheirParentsRectAndScale) {
  UiWorld ui;
  SceneObject& parent = ui.rect(*ui.canvasObject, "parent", {{0, 0}, {0, 0}, {0, 0}, {400, 300}, {100, 200, 0}});
  SceneObject& plain = parent.createChild("no rect");  // passes the parent's frame on
  SceneObject& child = ui.rect(plain, "child", {{1, 1}, {1, 1}, {0.5f, 0.5f}, {50, 50}, {}});
  const UiRect& rect = *child.get<UiRect>();
  // The parent spans units (100, 200)-(500, 500); the child sits on its corner.
  expectBounds(rect.screenFrame(UiWorld::kScreen).screenBounds(), {{237.5f, 237.5f}, {262.5f, 262.5f}});

  // Doubling the parent about its pivot (its lower-left corner) doubles the
  // child's offset from there and its size.
  parent.setLocalScale({2, 2, 1});
  // The parent's far corner moves from (500, 500) to (100 + 800, 200 + 600) = (900, 800), and the
  // child grows to 100 units. Its span of (850, 750)-(950, 850) is halved to pixels.
  expectBounds(rect.screenFrame(UiWorld::kScreen).screenBounds(), {{425, 375}, {475, 425}});

  // The frame the draw list computes top-down matches the one walked up.
  UiDrawList list;
  list.rebuild(ui.world, UiWorld::kScreen);
  // Without this flag a list that lacks the child would pass, as the comparison in the loop would
  // never run.
  bool found = false;
  for (const UiElement& e : list.elements())
    if (e.object == &child) {
      found = true;
      expectBounds(e.frame.screenBounds(), rect.screenFrame(UiWorld::kScreen).screenBounds());
    }
  EXPECT_TRUE(found);
}

// The depth is stored but does not shift the rect on screen: the centre is 540 + 200 = 740 units,
// or 370 pixels.
TEST(UiRect, KeepsTheDepthOfItsAnchoredPosition) {
  UiWorld ui;
  auto& rect = *ui.rect(*ui.canvasObject, "r", {}).get<UiRect>();
  rect.setAnchorOffset({200, -5, 3});
  EXPECT_EQ(rect.anchorOffset(), Vec3(200, -5, 3));
  EXPECT_NEAR(rect.screenFrame(UiWorld::kScreen).screenBounds().center().x, 370, 1e-3);
}

TEST(Canvas, RefusesAScaleFactorThatIsNotPositive) {
  UiWorld ui;
  Log log;
  log.setEchoToStderr(false);
  LogCapture capture(log);
  ui.world.services().provide(log);
  // NaN compares false with everything, so a check for "zero or less" would let it through; the
  // factor has to be proved greater than zero. Each refusal logs once and keeps the old 0.5.
  for (const float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) ui.canvas->setScaleFactor(bad);
  EXPECT_FLOAT_EQ(ui.canvas->scaleFactor(), 0.5f);
  EXPECT_EQ(capture.count("scale factor"), 3u);
  expectBounds(ui.canvas->frame(UiWorld::kScreen).local, {{0, 0}, Canvas::kReferenceSize});
}

}  // namespace
}  // namespace eng
