/*
 * Checks two timed effects by stepping a real engine at 60 frames a second: the error cross that
 * grows in and hides itself, and the diamond icons that fly to a counter. Each test starts an
 * effect, runs a known stretch of game time and reads scale, position, colour or child count from
 * the scene. The flight tests also collect what the step and completion callbacks report.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/ui/canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "screens/error_cross_controller.h"
#include "screens/ui_utils.h"
#include "tests/screens/engine_fixture.h"

namespace glyph {
namespace {

class ErrorCross : public testing::EngineTest {
 protected:
  ErrorCross() : crossObject(world().create("error cross")), cross(crossObject.add<ErrorCrossController>()) {
    // Hidden to begin with, so that Show has to switch the object on itself.
    crossObject.setActive(false);
  }
  // Declared before the controller because the constructor adds the controller to this object, and
  // members are initialised in declaration order.
  eng::SceneObject& crossObject;
  ErrorCrossController& cross;
};

TEST_F(ErrorCross, GrowsInAtThePlaceThenHides) {
  cross.Show({1.5f, -2, 0});
  EXPECT_TRUE(crossObject.activeFlag());
  EXPECT_EQ(crossObject.worldPosition(), (eng::Vec3{1.5f, -2, 0}));
  EXPECT_EQ(crossObject.localScale(), (eng::Vec3{0, 0, 0}));
  run(0.1f);
  EXPECT_GT(crossObject.localScale().x, 0.1f);
  EXPECT_LT(crossObject.localScale().x, 1.0f);
  // 0.25 s in, the growth is over and the scale is exactly one. The next 0.3 s brings the total to
  // 0.55 s, past the hiding at 0.5 s.
  run(0.15f);
  EXPECT_EQ(crossObject.localScale(), eng::Vec3::one());
  EXPECT_TRUE(crossObject.activeFlag());
  run(0.3f);
  EXPECT_FALSE(crossObject.activeFlag());
}

TEST_F(ErrorCross, ShownAgainWhileUpRestartsAtTheNewPlace) {
  cross.Show({0, 0, 0});
  run(0.4f);
  // The second showing starts at 0.4 s. After the next 0.4 s the clock is at 0.8 s, but this
  // showing is only 0.4 s old and must still be up. Another 0.15 s takes it past its own 0.5 s.
  cross.Show({2, 1, 0});
  EXPECT_EQ(crossObject.localScale(), (eng::Vec3{0, 0, 0}));
  EXPECT_EQ(crossObject.worldPosition(), (eng::Vec3{2, 1, 0}));
  // The first showing would have hidden it at 0.5 s.
  run(0.4f);
  EXPECT_TRUE(crossObject.activeFlag());
  EXPECT_EQ(crossObject.localScale(), eng::Vec3::one());
  run(0.15f);
  EXPECT_FALSE(crossObject.activeFlag());
}

// A diamond counter in the top corner of a panel, and a diamond template
// kept outside the world.
class FlyDiamondTest : public testing::EngineTest {
 protected:
  FlyDiamondTest() : canvasObject(world().create("Canvas")) {
    canvasObject.add<eng::Canvas>();
    eng::SceneObject& panel = world().create("top bar", &canvasObject);
    auto& panelRect = panel.add<eng::UiRect>();
    panelRect.setAnchors({0, 1}, {1, 1});
    panelRect.setSize({0, 200});
    panelRect.setAnchorOffset({0, -100, 0});
    eng::SceneObject& counter = world().create("diamonds", &panel);
    target = &counter.add<eng::UiRect>();
    target->setAnchors({1, 0.5f}, {1, 0.5f});
    target->setAnchorOffset({-120, 0, 0});

    diamond = std::make_unique<eng::SceneObject>("diamond");
    diamond->add<eng::UiRect>().setSize({80, 80});
    // The template's image is opaque, so the zero alpha that an icon starts with is set by the
    // flight.
    diamond->createChild("icon").add<eng::UiImage>().setColor(eng::Color{0.3f, 0.8f, 1, 1});
  }

  // Runs one whole flight and returns the amounts reported by the arriving icons, in order. The
  // callback writes to a local vector by reference, so the 4 s run must outlast the flight.
  std::vector<int> fly(int icons, int amount, bool withSteps = true) {
    std::vector<int> steps;
    completions = 0;
    std::function<void(int)> onStep;
    // Without steps the function stays empty, which FlyDiamond has to accept.
    if (withSteps) onStep = [&steps](int n) { steps.push_back(n); };
    UIUtils::FlyDiamond(*diamond, *target, icons, amount, onStep, [this] { ++completions; });
    run(4.0f);
    return steps;
  }

  eng::SceneObject& canvasObject;
  eng::UiRect* target = nullptr;
  std::unique_ptr<eng::SceneObject> diamond;
  int completions = 0;
};

TEST_F(FlyDiamondTest, SharesAddUpWithTheRemainderLast) {
  struct Case {
    int icons, amount;
    std::vector<int> steps;
  };
  // Integer division truncates towards zero and the last icon takes what is left. For 10 over 3
  // icons that is 3, 3 and 10 - 6 = 4; for 2 over 4 it is 0, 0, 0 and 2; for -10 over 3 it is -3,
  // -3 and -4.
  for (const Case& c :
       {Case{3, 10, {3, 3, 4}}, Case{4, 2, {0, 0, 0, 2}}, Case{3, -10, {-3, -3, -4}}, Case{1, 7, {7}}}) {
    EXPECT_EQ(fly(c.icons, c.amount), c.steps) << c.icons << " icons for " << c.amount;
    EXPECT_EQ(completions, 1);
  }
  // Every icon is gone once it has arrived.
  EXPECT_EQ(target->object().parent()->childCount(), 1u);
}

TEST_F(FlyDiamondTest, WithoutStepsOnlyTheCompletionIsTold) {
  EXPECT_TRUE(fly(3, 10, false).empty());
  EXPECT_EQ(completions, 1);
}

TEST_F(FlyDiamondTest, IconsStartInvisibleBesideTheCounterAndLandOnIt) {
  std::optional<eng::Vec3> landed;
  // Captured by reference and filled in once the icon exists. No frame runs before that, and the
  // first arrival comes during the runs below.
  eng::UiRect* rect = nullptr;
  // The icon is destroyed on arrival but freed only at the end of the frame.
  UIUtils::FlyDiamond(*diamond, *target, 2, 2,
                      [&](int) {
                        if (!landed) landed = rect->anchorOffset();
                      },
                      {});
  eng::SceneObject& bar = *target->object().parent();
  // The counter is child 0 and the two icons follow it, so child 1 is the first icon.
  ASSERT_EQ(bar.childCount(), 3u);
  eng::SceneObject& icon = bar.child(1);
  rect = icon.get<eng::UiRect>();
  // With the same parent and anchors as the counter, the icon's offset can be compared directly
  // with the counter's when it lands.
  EXPECT_EQ(rect->anchorMin(), target->anchorMin());
  EXPECT_EQ(icon.getInChildren<eng::UiImage>()->color().a, 0.0f);
  // Placed within the spread around the canvas centre, seen on screen.
  const eng::Vec2 screen = engine->screen().size();
  // Maps the icon's local origin to screen coordinates, since its offset is measured from the
  // counter's anchors and not from the canvas centre.
  const eng::Vec2 at = rect->screenFrame(screen).toScreen.apply({0, 0});
  EXPECT_LE(std::abs(at.x - screen.x / 2), UIUtils::kSpreadX + 0.01f);
  EXPECT_LE(std::abs(at.y - screen.y / 2), UIUtils::kSpreadY + 0.01f);

  run(1.2f);
  EXPECT_FLOAT_EQ(icon.getInChildren<eng::UiImage>()->color().a, 1.0f);
  run(2.0f);
  ASSERT_TRUE(landed);
  EXPECT_EQ(*landed, target->anchorOffset());
}

TEST_F(FlyDiamondTest, ATemplateThatIsNoInterfaceElementOnlyCompletes) {
  eng::SceneObject sprite("diamond sprite");
  int done = 0;
  UIUtils::FlyDiamond(sprite, *target, 3, 10, {}, [&done] { ++done; });
  // No frame has run yet, so the completion must be called from within FlyDiamond itself.
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(log.contains("must be an interface element"));
  EXPECT_EQ(target->object().parent()->childCount(), 1u);
}

// Unlike the unsuitable template, which still completes, a count of zero does not call the
// completion either.
TEST_F(FlyDiamondTest, NoIconsMakeNothingAndCallNothing) {
  EXPECT_TRUE(fly(0, 10).empty());
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(target->object().parent()->childCount(), 1u);
}

}  // namespace
}  // namespace glyph
