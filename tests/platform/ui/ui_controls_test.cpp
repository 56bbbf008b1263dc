#include <gtest/gtest.h>

#include <limits>

#include "platform/ui/animated_switch.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_switch.h"
#include "tests/platform/ui/ui_fixture.h"

namespace eng {
namespace {

using uitest::RectLayout;
using uitest::UiWorld;

TEST(UiSlider, ClampsItsValueAndCoversThatMuchOfTheBar) {
  UiWorld ui;
  SceneObject& bar = ui.panel(*ui.canvasObject, "progress", {{0, 0}, {0, 0}, {0, 0}, {1000, 40}, {40, 100, 0}});
  SceneObject& fill = ui.panel(bar, "fill", {{0, 0}, {1, 1}, {0, 0}, {0, 0}, {}});
  auto& slider = bar.add<UiSlider>();
  slider.setFill(fill.get<UiRect>());

  const struct {
    float in, value;
  } cases[] = {{0.45f, 0.45f}, {-0.5f, 0}, {1.7f, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}, {1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    slider.setValue(c.in);
    EXPECT_FLOAT_EQ(slider.value(), c.value);
    const UiBounds px = fill.get<UiRect>()->screenFrame(UiWorld::kScreen).screenBounds();
    EXPECT_NEAR(px.width(), 500 * c.value, 1e-3);  // 1000 units at half a pixel each
    EXPECT_NEAR(px.height(), 20, 1e-3);
  }
}

TEST(UiSwitch, ShowsExactlyTheChildOfItsState) {
  UiWorld ui;
  SceneObject& toggle = ui.rect(*ui.canvasObject, "vibrations", {});
  SceneObject& on = toggle.createChild("toggle_on");
  SceneObject& off = toggle.createChild("toggle_off");
  auto& sw = toggle.add<UiSwitch>();
  sw.setTargets(&on, &off);
  EXPECT_TRUE(on.activeFlag());
  EXPECT_FALSE(off.activeFlag());

  sw.setOn(false);
  EXPECT_FALSE(on.activeFlag());
  EXPECT_TRUE(off.activeFlag());
  sw.toggle();
  sw.toggle();
  EXPECT_FALSE(sw.isOn());
  EXPECT_FALSE(on.activeFlag());
  EXPECT_TRUE(off.activeFlag());

  // A copy switches its own children, not the template's.
  SceneObject& copy = ui.world.adopt(toggle.instantiate(), ui.canvasObject);
  copy.get<UiSwitch>()->setOn(true);
  EXPECT_TRUE(copy.findChild("toggle_on")->activeFlag());
  EXPECT_FALSE(on.activeFlag());
}

TEST(AnimatedSwitch, PulsesOnlyWhileEnabledAndLeavesTheObjectsScaleAlone) {
  UiWorld ui;
  SceneObject& offer = ui.box(*ui.canvasObject, "speciallevelbtn", 540, 960);
  auto& pulse = offer.add<AnimatedSwitch>();
  pulse.amplitude = 0.1f;
  pulse.period = 1;
  auto width = [&] { return offer.get<UiRect>()->screenFrame(UiWorld::kScreen).screenBounds().width(); };

  pulse.advance(0.25f);  // a quarter cycle: the widest point
  EXPECT_NEAR(width(), 55, 1e-3);
  pulse.advance(0.5f);
  EXPECT_NEAR(width(), 45, 1e-3);

  // The page hides an offer at zero scale with its animation off, then grows
  // it in and switches the animation on: switching must not undo the scale.
  offer.setLocalScale({0, 0, 1});
  pulse.setEnabled(false);
  EXPECT_EQ(offer.localScale(), Vec3(0, 0, 1));
  offer.setLocalScale(Vec3::one());
  EXPECT_NEAR(width(), 50, 1e-3);
  pulse.setEnabled(true);
  EXPECT_NEAR(width(), 50, 1e-3);  // restarts from the plain look

  pulse.motion = AnimatedSwitch::Motion::Rock;
  pulse.amplitude = 10;
  pulse.advance(0.25f);
  EXPECT_NEAR(offer.get<UiRect>()->effects.pulseRotation, 10, 1e-3);
  EXPECT_FLOAT_EQ(offer.localRotation(), 0);
}

}  // namespace
}  // namespace eng
