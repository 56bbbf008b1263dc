/*
 * Loads one scene from the test data through the real registry and loader, then reads the finished
 * world back component by component. The expected values mirror the scene file
 * scenes/engine_components, so the two have to change together. Besides plain fields it checks
 * references between objects, which must end up as pointers to the very objects in this world, and
 * state that follows from other fields, such as a slider's fill or a switch's two pictures.
 */
#include "platform/resources/engine_components.h"

#include <gtest/gtest.h>

#include "platform/gfx/line_strip.h"
#include "platform/gfx/particle_burst.h"
#include "platform/gfx/sprite_view.h"
#include "platform/input/camera.h"
#include "platform/resources/scene_loader.h"
#include "platform/shapes/box_shape.h"
#include "platform/shapes/circle_shape.h"
#include "platform/shapes/polygon_shape.h"
#include "platform/ui/animated_switch.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_switch.h"
#include "platform/ui/ui_text.h"

namespace eng {
namespace {

TEST(EngineComponents, LoadUnderTheirNamesWithEveryField) {
  Log log;
  log.setEchoToStderr(false);
  LogCapture capture(log);
  Resources resources(GLYPH_TEST_DATA_DIR, log);
  ComponentRegistry registry;
  // The loader is handed this registry, so the engine's component types have to be in it before
  // loadInto runs.
  registerEngineComponents(registry);
  World world;
  auto added = SceneLoader(resources, registry).loadInto(world, "scenes/engine_components");
  // Stops the test here on failure, since everything below dereferences what find and get return.
  // The message is built only on failure, so errors.at(0) is not reached for a clean load.
  ASSERT_TRUE(added.ok()) << added.errors.at(0).text();

  const Camera& camera = *world.find("Main Camera")->get<Camera>();
  EXPECT_FLOAT_EQ(camera.halfHeight, 6.666667f);
  EXPECT_TRUE(camera.isMain);
  EXPECT_EQ(camera.background, Color::fromRgba(0x202830ff));

  SceneObject& tile = *world.find("tile");
  const SpriteView& sprite = *tile.get<SpriteView>();
  EXPECT_EQ(sprite.sprite.texture, "emoji:🍎");
  EXPECT_EQ(sprite.color.a, 0.5f);
  EXPECT_EQ(sprite.order, 3);
  EXPECT_TRUE(sprite.silhouette);
  EXPECT_EQ(tile.get<BoxShape>()->offset, (Vec2{0.1f, 0.2f}));
  EXPECT_EQ(tile.get<BoxShape>()->size, (Vec2{2, 1}));
  EXPECT_EQ(tile.get<CircleShape>()->radius, 0.75f);
  // A disabled component is still attached: get returns it, and only its enabled flag is false.
  EXPECT_FALSE(tile.get<CircleShape>()->enabled());
  EXPECT_EQ(tile.get<PolygonShape>()->points.size(), 3u);
  const LineStrip& line = *tile.get<LineStrip>();
  // Points keep their depth: the second one has z = 2.
  EXPECT_EQ(line.points, (std::vector<Vec3>{{0, 0, 0}, {1, 1, 2}}));
  EXPECT_EQ(line.width, 0.2f);
  EXPECT_EQ(line.startColor, Color::red());
  EXPECT_EQ(line.endColor, (Color{0, 0, 1, 1}));
  EXPECT_EQ(tile.get<ParticleBurst>()->count, 12);
  EXPECT_EQ(tile.get<ParticleBurst>()->gravity, (Vec2{0, -3}));
  EXPECT_TRUE(tile.get<ParticleBurst>()->playOnStart);

  const Canvas& canvas = *world.find("Canvas")->get<Canvas>();
  EXPECT_EQ(canvas.scaleFactor(), 0.5f);
  EXPECT_EQ(canvas.sortOrder(), 2);
  // From the world, a child is named by its path from the root object; further down, find on an
  // object takes a name relative to that object.
  SceneObject& bar = *world.find("Canvas/bar");
  const UiRect& rect = *bar.get<UiRect>();
  EXPECT_EQ(rect.anchorMin(), (Vec2{0, 1}));
  EXPECT_EQ(rect.anchorMax(), (Vec2{1, 1}));
  EXPECT_EQ(rect.pivot(), (Vec2{0.5f, 1}));
  // A negative width is kept as given, not clamped to zero; it goes with anchors that span x from
  // 0 to 1.
  EXPECT_EQ(rect.size(), (Vec2{-40, 60}));
  EXPECT_EQ(rect.anchorOffset(), Vec3(0, -20, 0));
  EXPECT_EQ(bar.get<UiImage>()->cornerRadius(), 12);
  EXPECT_TRUE(bar.get<UiImage>()->fillsWithColor());
  const UiSlider& slider = *bar.get<UiSlider>();
  UiRect* fill = world.find("Canvas/bar/fill")->get<UiRect>();
  // Compares addresses: the slider must hold the rect of this very child, not an equal one.
  EXPECT_EQ(slider.fill(), fill);
  EXPECT_EQ(slider.value(), 0.25f);
  EXPECT_EQ(fill->anchorMax().x, 0.25f);  // the value reached the bound fill
  EXPECT_FALSE(fill->catchesPointer());

  const UiText& title = *world.find("Canvas/title")->get<UiText>();
  EXPECT_EQ(title.text(), "LEVEL 1");
  EXPECT_EQ(title.fontSize(), 64);
  EXPECT_EQ(title.color(), Color::white());
  EXPECT_TRUE(title.bold());
  EXPECT_EQ(title.alignX(), TextAlignX::Left);
  EXPECT_EQ(title.alignY(), TextAlignY::Bottom);

  SceneObject& music = *world.find("Canvas/music");
  EXPECT_FALSE(music.get<UiButton>()->interactable());
  EXPECT_EQ(music.get<UiButton>()->pressedScale(), 0.9f);
  const UiSwitch& toggle = *music.get<UiSwitch>();
  // Both references must be the switch's own children, found again here by name.
  EXPECT_EQ(toggle.onObject(), music.find("on"));
  EXPECT_EQ(toggle.offObject(), music.find("off"));
  EXPECT_FALSE(toggle.isOn());
  // The switch is off, so its state has reached both children: "on" is inactive and "off" active.
  // find returns the inactive child too.
  EXPECT_FALSE(music.find("on")->activeFlag());
  EXPECT_TRUE(music.find("off")->activeFlag());
  EXPECT_EQ(music.get<AnimatedSwitch>()->motion, AnimatedSwitch::Motion::Rock);
  EXPECT_EQ(music.get<AnimatedSwitch>()->amplitude, 8);
  EXPECT_EQ(music.get<AnimatedSwitch>()->period, 2);
}

}  // namespace
}  // namespace eng
