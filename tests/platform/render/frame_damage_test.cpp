// Frames painted again only where they changed look exactly as frames drawn
// in full, whatever changes; a frame in which nothing changed paints nothing.
#include "platform/render/frame_damage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "image_compare.h"
#include "platform/gfx/line_strip.h"
#include "platform/gfx/particle_burst.h"
#include "platform/gfx/sprite_view.h"
#include "platform/input/camera.h"
#include "platform/render/backdrop.h"
#include "platform/scene/world.h"
#include "render_test_support.h"

namespace eng {
namespace {

constexpr PixelSize kSize{90, 160};

// Pointers to the components that the steps change. The world owns them, so they must not be used
// after it is gone.
struct Scene {
  Camera* camera = nullptr;
  Backdrop* backdrop = nullptr;
  SpriteView* glow = nullptr;     // under everything
  SpriteView* lowGlow = nullptr;  // under everything too
  LineStrip* line = nullptr;      // over the glows
  SpriteView* tile = nullptr;     // over the line
  SpriteView* star = nullptr;     // turned, so drawn by SDL
  SpriteView* card = nullptr;     // stretched from a picture made for another size
};

// The object is named after its texture, so the two glows share a name and are told apart only by
// the pointers in Scene.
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
  // Order -100 keeps the glows below the tile, star and card, which have orders 5, 6 and 7.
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
  s.star = &addSprite(world, "emoji:⭐", {-1.5f, -3, 0}, 1.2f, 6);
  s.star->object().setLocalRotation(30);
  s.card = &addSprite(world, "emoji:🟦", {1.5f, 3, 0}, 1.3f, 7);
  // Replaces the square size given by addSprite, so the picture is stretched to different
  // proportions.
  s.card->sprite.size = {1.3f, 0.8f};
  s.card->color = Color::fromRgba(0xffffffc0);
  return s;
}

// Runs a chain of changes on one scene. After each change five frames are drawn, and each is
// compared pixel by pixel with the same frame painted in full.
TEST(FrameDamage, FramesPaintedAgainWhereTheyChangedLookAsFramesDrawnInFull) {
  testing::HeadlessRenderer headless(kSize);
  ASSERT_TRUE(headless.renderer) << "no headless renderer";
  World world;
  Scene s = buildScene(world);
  ParticleBurst* sparks = nullptr;
  // The first frame is drawn and presented before the steps, so that "nothing changes" has a frame
  // to be compared with.
  headless.renderer->draw(world);
  headless.renderer->present();

  struct Step {
    const char* what;
    std::function<void()> change;
  };
  // The order of the steps matters: each starts from the scene the one before left behind, and
  // "the sparks fly on" uses the pointer that the step before it sets.
  const Step steps[] = {
      {"nothing changes", [] {}},
      {"a tile moves",
       [&] {
         s.tile->object().setLocalPosition({0.5f, 1, 0});
       }},
      {"the line under the tile moves",
       [&] {
         s.line->points[1] = {2, 2, 0};
       }},
      {"a glow under everything moves",
       [&] {
         s.glow->object().setLocalPosition({-1, 1, 0});
       }},
      {"a glow changes its tint", [&] { s.lowGlow->color = Color::fromRgba(0xe0b49d80); }},
      {"the turned star turns on", [&] { s.star->object().setLocalRotation(41); }},
      {"the tile moves under the turned star",
       [&] {
         // The star stands at (-1.5, -3), only 0.3 and 0.4 units away, so the two overlap. The
         // tile has order 5 and the star 6, which puts the tile underneath.
         s.tile->object().setLocalPosition({-1.2f, -2.6f, 0});
       }},
      {"the stretched card grows",
       [&] {
         s.card->object().setLocalScale({1.1f, 1.3f, 1});
       }},
      {"sparks fly over the board",
       [&] {
         sparks = &world.create("sparks").add<ParticleBurst>();
         sparks->order = 8;
         sparks->count = 12;
         sparks->play(false);
         sparks->simulate(0.2f);
       }},
      {"the sparks fly on", [&] { sparks->simulate(0.1f); }},
      {"the tile goes on top", [&] { s.tile->order = 20; }},
      {"a glow is hidden", [&] { s.glow->object().setActive(false); }},
      {"the backdrop changes", [&] { s.backdrop->bottom = Color::fromRgba(0xe2d3c8ff); }},
      {"the backdrop is turned off", [&] { s.backdrop->setEnabled(false); }},
      {"the tile moves over the flat colour",
       [&] {
         s.tile->object().setLocalPosition({1, -1, 0});
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // Applied once, outside the frame loop, so the later frames show how the renderer settles with
    // the world standing still.
    step.change();
    // A size that holds gets a picture of its own after a few frames.
    for (int frame = 0; frame < 5; ++frame) {
      headless.renderer->draw(world);
      if (frame == 0) {
        // The first frame after a change must report it; only the step that changes nothing must
        // report none.
        EXPECT_EQ(headless.renderer->lastFrameChanged(), std::string(step.what) != "nothing changes");
      }
      if (frame == 4) {
        // Frames 1 to 3 are not checked for this, as a picture remade at its own size may still
        // change them. By the fifth frame that must be over.
        EXPECT_FALSE(headless.renderer->lastFrameChanged()) << "at rest";
      }
      // The same frame painted in full by the same renderer on the same
      // frame of its cache, so with the same pictures (a fresh one would
      // make a size in motion exactly).
      const RgbaImage painted = headless.target->capture();
      // Makes the next draw paint everything. The world is not touched between the two captures,
      // so a difference can only come from how the frame was painted.
      headless.renderer->repaintAll();
      headless.renderer->draw(world);
      // With a threshold of 0, a pixel counts as off when a single channel differs by 1.
      const auto diff = testing::compareImages(painted, headless.target->capture(), 0);
      // Has to be checked first: for pictures of different sizes compareImages returns early with
      // the fraction still 0, and the next check would pass.
      ASSERT_TRUE(diff.sameSize);
      ASSERT_EQ(diff.fractionOfPixelsOff, 0) << "frame " << frame << " of the step";
      // Called once for the two draws, so that both belong to the same frame of the cache.
      headless.renderer->present();
    }
  }
}

SDL_Rect rect(int x, int y, int w, int h) { return {x, y, w, h}; }

// A frame of drawings (bounds, whether only whole, key) described to the damage.
std::span<const SDL_Rect> frameOf(FrameDamage& damage,
                                  std::initializer_list<std::tuple<SDL_Rect, bool, std::uint32_t>> drawings,
                                  bool all = false) {
  damage.begin({100, 100});
  for (const auto& [bounds, whole, key] : drawings) {
    // This array lasts for one turn of the loop and is gone before finish() runs, so add() has to
    // take what it needs from it at once.
    const std::uint32_t words[] = {key};
    damage.add(bounds, whole, words);
  }
  return damage.finish(all);
}

// One FrameDamage is used throughout, and each frame is judged against the one before it. Adding,
// removing or moving a call changes what the following checks mean.
TEST(FrameDamage, RegionsCoverWhatChangedWhereItWasAndIsAndNeverOverlap) {
  FrameDamage damage;
  const SDL_Rect all = rect(0, 0, 100, 100);
  const SDL_Rect back = all, tile = rect(10, 10, 10, 10), moved = rect(15, 12, 10, 10), far = rect(70, 70, 5, 5);
  // Compares position by position, so the order of the regions is checked as well as their bounds.
  auto same = [](std::span<const SDL_Rect> got, std::vector<SDL_Rect> want) {
    if (got.size() != want.size()) return false;
    for (std::size_t i = 0; i < got.size(); ++i)
      if (!SDL_RectEquals(&got[i], &want[i])) return false;
    return true;
  };
  EXPECT_TRUE(same(frameOf(damage, {{back, false, 1}, {tile, false, 2}}), {all})) << "a first frame is painted whole";
  EXPECT_TRUE(frameOf(damage, {{back, false, 1}, {tile, false, 2}}).empty()) << "nothing changed";
  // The tile covered x 10 to 20 and y 10 to 20, and now covers x 15 to 25 and y 12 to 22. Together
  // that is x 10 to 25 and y 10 to 22, a region of 15 by 12.
  EXPECT_TRUE(same(frameOf(damage, {{back, false, 1}, {moved, false, 2}}), {rect(10, 10, 15, 12)}))
      << "where it was and where it is, joined where they overlap";
  // The tile stays in place but its key goes from 2 to 3, and the far drawing is new. They do not
  // touch, so they stay two regions.
  EXPECT_TRUE(same(frameOf(damage, {{back, false, 1}, {moved, false, 3}, {far, false, 4}}), {moved, far}))
      << "apart, two regions";
  EXPECT_TRUE(same(frameOf(damage, {{back, false, 1}, {far, false, 4}, {moved, false, 3}}), {moved}))
      << "drawn in another order: what changed places is damaged";
  EXPECT_TRUE(same(frameOf(damage, {{back, false, 1}, {far, false, 4}, {moved, false, 3}}, true), {all}))
      << "asked for all";
  // A drawing SDL paints whole widens a region it reaches into to all of it.
  const SDL_Rect turned = rect(20, 20, 30, 30);
  // The result is not looked at; this call only sets the frame that the next one is compared with.
  frameOf(damage, {{back, false, 1}, {turned, true, 5}, {tile, false, 2}});
  // The move alone damages x 10 to 25 and y 10 to 22, which reaches into the turned drawing at 20
  // to 50. Widened to hold all of it, the region runs from 10 to 50 both ways, 40 by 40.
  EXPECT_TRUE(same(frameOf(damage, {{back, false, 1}, {turned, true, 5}, {moved, false, 2}}), {rect(10, 10, 40, 40)}));
  // The backdrop changes: everything.
  EXPECT_TRUE(same(frameOf(damage, {{back, false, 9}, {turned, true, 5}, {moved, false, 2}}), {all}));
  // Under an opaque drawing that covers a region nothing else need be painted.
  frameOf(damage, {{back, false, 1}, {tile, false, 2}, {rect(0, 0, 50, 50), false, 6}});
  // Written out because frameOf has no way to pass the opaque flag.
  damage.begin({100, 100});
  for (const auto& [bounds, key, opaque] :
       {std::tuple{back, 1u, true}, std::tuple{moved, 2u, false}, std::tuple{rect(0, 0, 50, 50), 7u, true}}) {
    const std::uint32_t words[] = {key};
    damage.add(bounds, false, words, opaque);
  }
  ASSERT_TRUE(same(damage.finish(false), {rect(0, 0, 50, 50)}));
  // The backdrop, drawing 0, is opaque and covers the region too, but the last such drawing
  // decides: the cover was added third, so its index is 2.
  EXPECT_EQ(damage.firstShown(0), 2u) << "only the cover shows";
  // Many small changes are joined into a few regions, none overlapping.
  damage.begin({100, 100});
  for (int i = 0; i < 30; ++i) {
    const std::uint32_t key[] = {static_cast<std::uint32_t>(100 + i)};
    // The places are spread out so that the sparks do not touch: the first four are at (0, 0), (3,
    // 37), (6, 74) and (9, 21).
    damage.add(rect(3 * i, (i * 37) % 90, 2, 2), false, key);
  }
  damage.finish(false);
  damage.begin({100, 100});
  for (int i = 0; i < 30; ++i) {
    const std::uint32_t key[] = {static_cast<std::uint32_t>(200 + i)};
    // Each spark moves one pixel to the right, and the keys 200 to 229 share none with 100 to 129,
    // so all thirty count as changed.
    damage.add(rect(3 * i + 1, (i * 37) % 90, 2, 2), false, key);
  }
  const std::span<const SDL_Rect> regions = damage.finish(false);
  EXPECT_LE(regions.size(), FrameDamage::kMostRegions);
  for (std::size_t i = 0; i < regions.size(); ++i)
    for (std::size_t j = i + 1; j < regions.size(); ++j) EXPECT_FALSE(SDL_HasIntersection(&regions[i], &regions[j]));
  for (int i = 0; i < 30; ++i) {
    // The old spark covers x from 3i to 3i + 2 and the new one 3i + 1 to 3i + 3, so the damage is
    // 3 wide.
    const SDL_Rect spark = rect(3 * i, (i * 37) % 90, 3, 2);
    bool covered = false;
    for (const SDL_Rect& r : regions) {
      SDL_Rect part;
      // The part shared with a region must equal the whole spark, so a spark split between two
      // regions does not count as covered.
      if (SDL_IntersectRect(&r, &spark, &part) && SDL_RectEquals(&part, &spark)) covered = true;
    }
    EXPECT_TRUE(covered) << "spark " << i;
  }
}

}  // namespace
}  // namespace eng
