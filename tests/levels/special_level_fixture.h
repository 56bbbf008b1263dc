// A headless game board for the special levels' tests: the engine with every
// game component registered, the main camera of the game scene, the fields
// node with the memory playfields from the content, the shared finger, and a
// game controller to report to. Levels come from their content files and are
// played through the pointer, pressed and moved at world points.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "core/game_manager.h"
#include "core/game_session.h"
#include "core/level.h"
#include "platform/input/camera.h"
#include "platform/resources/scene_loader.h"
#include "platform/runtime/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"

namespace glyph::testing {

class SpecialLevelTest : public ::testing::Test {
 protected:
  // Exact in binary, so that sums of steps land where the durations say.
  static constexpr float kStep = 1.0f / 64.0f;

  static eng::EngineOptions options() {
    eng::EngineOptions o;
    o.assetRoot = GLYPH_ASSET_DIR;
    o.logToStderr = false;
    o.audio = false;
    o.seed = 11;
    return o;
  }

  SpecialLevelTest() : engine(options()) {
    registerGameComponents(engine.registry());
    eng::World& w = engine.world();
    eng::SceneObject& cam = w.create("Main Camera");
    cam.setLocalPosition({0, 0, -10});
    camera = &cam.add<eng::Camera>();
    camera->orthographicSize = 6.666667f;
    camera->isMain = true;
    fields = &w.create("Fields");
    loadInto("Scenes/fields/memo_level", fields);
    loadInto("Scenes/fields/memo_level12", fields);
    finger = &w.create("finger");
    finger->setActive(false);
    levels = &w.create("Levels");
    game = &w.create("GameManager").add<GameManager>();
    game->Fields = fields;
    game->fingerPreg = finger;
    frame();
  }

  eng::SceneObject* loadInto(std::string_view path, eng::SceneObject* parent) {
    const eng::SceneLoader loader(engine.resources(), engine.registry());
    auto added = loader.loadInto(engine.world(), path, parent);
    for (const auto& e : added.errors) ADD_FAILURE() << e.text();
    return added.roots.empty() ? nullptr : added.roots.front();
  }
  // The level of a content file, not yet started.
  template <class L>
  L& load(std::string_view path) {
    eng::SceneObject* root = loadInto(path, levels);
    L* level = root ? root->get<L>() : nullptr;
    if (!level) ADD_FAILURE() << path << " holds no such level";
    return *level;
  }
  void start(Level& level) { level.Init(fields, nullptr, finger); }

  void frame() { engine.frame(kStep); }
  void run(float seconds) {
    for (float t = 0; t < seconds; t += kStep) frame();
  }

  // --- the pointer, at world points; each call is one frame ---
  eng::Vec2 pixels(eng::Vec3 at) const { return camera->worldToScreen(at).xy(); }
  void press(eng::Vec3 at) {
    engine.input().pushEvent({eng::PointerEvent::Kind::Down, pixels(at)});
    frame();
  }
  void moveTo(eng::Vec3 at) {
    engine.input().pushEvent({eng::PointerEvent::Kind::Move, pixels(at)});
    frame();
  }
  void release(eng::Vec3 at) {
    engine.input().pushEvent({eng::PointerEvent::Kind::Up, pixels(at)});
    frame();
  }
  void tap(eng::Vec3 at) {
    press(at);
    release(at);
  }
  // Press at from, move there in even steps, release at to.
  void drag(eng::Vec3 from, eng::Vec3 to, int steps = 8) {
    press(from);
    for (int i = 1; i <= steps; ++i) moveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    release(to);
  }

  // A button over the board at a world point, as the game screen's buttons lie over it.
  void buttonAt(eng::Vec3 at) {
    eng::SceneObject& canvasObj = engine.world().create("Canvas");
    canvasObj.add<eng::Canvas>();
    canvasObj.add<eng::UiRect>();
    eng::SceneObject& buttonObj = canvasObj.createChild("button");
    auto& rect = buttonObj.add<eng::UiRect>();
    rect.setSize({200, 200});
    const eng::Vec2 p = pixels(at) - eng::Vec2{540, 960};
    rect.setAnchoredPosition({p.x, p.y, 0});
    buttonObj.add<eng::UiImage>();
    buttonObj.add<eng::UiButton>();
  }

  // Each success adds 10 to the score.
  int successes() { return engine.store().getInt(GameManager::kScoreKey, 0) / 10; }
  int stored(std::string_view key) { return engine.store().getInt(key, 0); }

  eng::Engine engine;
  eng::Camera* camera = nullptr;
  eng::SceneObject* fields = nullptr;
  eng::SceneObject* finger = nullptr;
  eng::SceneObject* levels = nullptr;
  GameManager* game = nullptr;
};

}  // namespace glyph::testing
