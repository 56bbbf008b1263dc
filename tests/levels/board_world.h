// The pieces of the game scene a headless board needs, made in an engine's
// world: the main camera as the game scene has it, a fields node, the
// finger (hidden), a node for the levels and a game controller to report
// to. Shared by the level tests and the board benchmarks.
#pragma once

#include "core/game_manager.h"
#include "platform/input/camera.h"
#include "platform/runtime/engine.h"
#include "platform/scene/scene_object.h"

namespace glyph::testing {

struct BoardWorld {
  eng::Camera* camera = nullptr;
  eng::SceneObject* fields = nullptr;
  eng::SceneObject* finger = nullptr;
  eng::SceneObject* levels = nullptr;
  GameManager* game = nullptr;

  // The engine's registry must hold the game's components.
  static BoardWorld build(eng::Engine& engine) {
    BoardWorld b;
    eng::World& w = engine.world();
    eng::SceneObject& cam = w.create("Main Camera");
    cam.setLocalPosition({0, 0, -10});
    b.camera = &cam.add<eng::Camera>();
    b.camera->halfHeight = 6.666667f;
    b.camera->isMain = true;
    b.fields = &w.create("Fields");
    b.finger = &w.create("finger");
    b.finger->setActive(false);
    b.levels = &w.create("Levels");
    b.game = &w.create("GameManager").add<GameManager>();
    b.game->Fields = b.fields;
    b.game->fingerPreg = b.finger;
    return b;
  }
};

}  // namespace glyph::testing
