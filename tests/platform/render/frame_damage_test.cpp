// The bottom of a software frame kept between frames: frames that start from
// the kept copy look exactly as frames drawn in full, whatever changes.
#include "platform/render/still_layer.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "image_compare.h"
#include "platform/gfx/line_strip.h"
#include "platform/gfx/sprite_view.h"
#include "platform/input/camera.h"
#include "platform/render/backdrop.h"
#include "platform/scene/world.h"
#include "render_test_support.h"

namespace eng {
namespace {

constexpr PixelSize kSize{90, 160};

struct Scene {
  Camera* camera = nullptr;
  Backdrop* backdrop = nullptr;
  SpriteView* glow = nullptr;     // leading: under everything
  SpriteView* lowGlow = nullptr;  // leading too
  LineStrip* line = nullptr;      // ends the leading run
  SpriteView* tile = nullptr;     // over the line
};

SpriteView& addSprite(World& world, const char* texture, Vec3 at, float size, int order) {
  SceneObject& obj = world.create(texture);
  obj.setLocalPosition(at);
  auto& sprite = obj.add<SpriteView>();
  sprite.sprite.texture = texture;
  sprite.sprite.size = {size, size};
  sprite.order = order;
  return sprite;
}

Scene buildScene(World& world) {
  Scene s;
  SceneObject& cameraObj = world.create("camera");
  cameraObj.setLocalPosition({0, 0, -10});
  s.camera = &cameraObj.add<Camera>();
  s.camera->halfHeight = 5;
  s.camera->isMain = true;
  s.backdrop = &cameraObj.add<Backdrop>();
  s.backdrop->top = Color::fromRgba(0xf5f8fdff);
  s.backdrop->bottom = Color::fromRgba(0xc8d3e2ff);
  s.glow = &addSprite(world, "emoji:⚪", {-1, 2, 0}, 4, -100);
  s.glow->silhouette = true;
  s.glow->color = Color::fromRgba(0xffffff80);
  s.lowGlow = &addSprite(world, "emoji:⚪", {1.5f, -2, 0}, 3, -100);
  s.lowGlow->silhouette = true;
  s.lowGlow->color = Color::fromRgba(0x9db4e080);
  s.line = &world.create("line").add<LineStrip>();
  s.line->points = {{-2, -3, 0}, {2, 3, 0}};
  s.line->width = 0.3f;
  s.line->startColor = s.line->endColor = Color::fromRgba(0x5b7cfaff);
  s.tile = &addSprite(world, "emoji:🍎", {0, 0, 0}, 1.5f, 5);
  return s;
}

// The same world drawn once by a renderer of its own, with nothing kept.
RgbaImage drawnAfresh(World& world) {
  testing::HeadlessRenderer fresh(kSize);
  fresh.renderer->draw(world);
  fresh.renderer->present();
  return fresh.target->capture();
}

TEST(StillLayer, FramesFromTheKeptBottomLookAsFramesDrawnInFull) {
  testing::HeadlessRenderer headless(kSize);
  ASSERT_TRUE(headless.renderer) << "no headless renderer";
  World world;
  Scene s = buildScene(world);

  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"nothing changes", [] {}},
      {"a drawing after the kept run moves",
       [&] {
         s.tile->object().setLocalPosition({0.5f, 1, 0});
       }},
      {"the line after the run moves",
       [&] {
         s.line->points[1] = {2, 2, 0};
       }},
      {"a kept glow moves",
       [&] {
         s.glow->object().setLocalPosition({-1, 1, 0});
       }},
      {"a kept glow changes its tint", [&] { s.lowGlow->color = Color::fromRgba(0xe0b49d80); }},
      {"a kept glow is hidden", [&] { s.glow->object().setActive(false); }},
      {"only the backdrop is left under the line", [&] { s.lowGlow->object().setActive(false); }},
      {"the backdrop changes", [&] { s.backdrop->bottom = Color::fromRgba(0xe2d3c8ff); }},
      {"the backdrop is turned off", [&] { s.backdrop->setEnabled(false); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    // Enough frames running for the bottom to be kept and then drawn from.
    for (int frame = 0; frame < StillLayer::kSteadyFrames + 2; ++frame) {
      headless.renderer->draw(world);
      headless.renderer->present();
      const auto diff = testing::compareImages(headless.target->capture(), drawnAfresh(world), 1);
      ASSERT_TRUE(diff.sameSize);
      ASSERT_EQ(diff.fractionOfPixelsOff, 0) << "frame " << frame << " of the step";
      const int glows = (s.glow->object().activeInTree() ? 1 : 0) + (s.lowGlow->object().activeInTree() ? 1 : 0);
      EXPECT_EQ(headless.renderer->lastFrame().sprites, glows + 1);
    }
  }
}

// Keys for a frame: the backdrop's, then one per leading drawing.
std::vector<DrawKey> keys(std::initializer_list<std::uint64_t> pictures) {
  std::vector<DrawKey> out;
  for (std::uint64_t p : pictures) out.push_back({p, {}, 0});
  return out;
}

TEST(StillLayer, KeepsTheRunThatHeldOnEveryFrameOfTheStreak) {
  StillLayer layer;
  struct Frame {
    std::vector<DrawKey> keys;
    std::size_t keep;
  };
  const Frame frames[] = {
      {keys({1, 2, 3, 4}), 0},  // nothing to compare with yet
      {keys({1, 2, 3, 5}), 0},  // three held
      {keys({1, 2, 6, 5}), 2},  // two held on every frame: kept
      {keys({9, 2, 6, 5}), 0},  // the backdrop changed: nothing holds
      {keys({9, 2, 6, 5}), 0}, {keys({9, 2, 6, 5}), 4},
  };
  for (std::size_t i = 0; i < std::size(frames); ++i)
    EXPECT_EQ(layer.runToKeep(frames[i].keys), frames[i].keep) << "frame " << i;
}

}  // namespace
}  // namespace eng
