// The headless board the level tests play on: the engine with the
// components of the levels and the floors below them registered, the game
// scene's main camera, a fields node, the finger, a node for the levels and
// a game controller to report to. The
// pointer is pressed, moved and released at world points, one frame a call.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/core_components.h"
#include "core/game_manager.h"
#include "levels/level_components.h"
#include "platform/input/camera.h"
#include "platform/resources/scene_loader.h"
#include "platform/runtime/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "screens/screen_components.h"
#include "tests/levels/board_world.h"

namespace glyph::testing {

class BoardFixture : public ::testing::Test, protected BoardWorld {
 public:
  // Exact in binary, so that sums of steps land where the durations say.
  static constexpr float kStep = 1.0f / 64.0f;

 protected:
  // The fields come from the content ("Scenes/fields/set_3_3"); the seed
  // makes every deal repeat. Derived fixtures add their pieces, then run a
  // first frame.
  BoardFixture(std::uint32_t seed, std::initializer_list<std::string_view> fieldFiles)
      : engine(eng::EngineOptions::quiet(GLYPH_ASSET_DIR, seed)) {
    // The floors a board is made of; the game scene itself is the
    // composition root's, tested with it.
    registerCoreComponents(engine.registry());
    registerScreenComponents(engine.registry());
    registerLevelComponents(engine.registry());
    static_cast<BoardWorld&>(*this) = BoardWorld::build(engine);
    for (std::string_view file : fieldFiles) loadInto(file, fields);
  }

  eng::SceneObject* loadInto(std::string_view path, eng::SceneObject* parent) {
    const eng::SceneLoader loader(engine.resources(), engine.registry());
    auto added = loader.loadInto(engine.world(), path, parent);
    for (const auto& e : added.errors) ADD_FAILURE() << e.text();
    return added.roots.empty() ? nullptr : added.roots.front();
  }

  void frame() { engine.frame(kStep); }
  void run(float seconds) {
    for (float t = 0; t < seconds; t += kStep) frame();
  }

  eng::Vec2 pixels(eng::Vec3 at) const { return camera->worldToScreen(at).xy(); }
  void press(eng::Vec3 at) { pointer(eng::PointerEvent::Kind::Down, at); }
  void moveTo(eng::Vec3 at) { pointer(eng::PointerEvent::Kind::Move, at); }
  void release(eng::Vec3 at) { pointer(eng::PointerEvent::Kind::Up, at); }

  // An interface button of side pixels lying over the board at a world
  // point, as the game screen's buttons lie over it.
  void buttonAt(eng::Vec3 at, float side) {
    eng::SceneObject& canvasObj = engine.world().create("Canvas");
    canvasObj.add<eng::Canvas>();
    canvasObj.add<eng::UiRect>();
    eng::SceneObject& buttonObj = canvasObj.createChild("button");
    auto& rect = buttonObj.add<eng::UiRect>();
    rect.setSize({side, side});
    const eng::Vec2 p = pixels(at) - eng::Vec2{540, 960};
    rect.setAnchorOffset({p.x, p.y, 0});
    buttonObj.add<eng::UiImage>();
    buttonObj.add<eng::UiButton>();
  }

  eng::Engine engine;

 private:
  void pointer(eng::PointerEvent::Kind kind, eng::Vec3 at) {
    engine.input().pushEvent({kind, pixels(at)});
    frame();
  }
};

}  // namespace glyph::testing
