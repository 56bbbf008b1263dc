// The board of the special levels' tests, with the memory playfields from
// the content. Levels come from their content files and are played through
// the pointer.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "core/game_manager.h"
#include "core/level.h"
#include "core/tile_desp.h"
#include "platform/scene/scene_object.h"
#include "tests/levels/board_fixture.h"

namespace glyph::testing {

// Positions and sizes that agree within this are the same.
inline constexpr float kEps = 1e-3f;

class SpecialLevelTest : public BoardFixture {
 protected:
  SpecialLevelTest() : BoardFixture(11, {"Scenes/fields/memo_level", "Scenes/fields/memo_level12"}) { frame(); }

  static eng::Vec3 at(const TileDesp* t) { return t->object().worldPosition(); }

  // The level of a content file, not yet started.
  template <class L>
  L& load(std::string_view path) {
    eng::SceneObject* root = loadInto(path, levels);
    L* level = root ? root->get<L>() : nullptr;
    if (!level) ADD_FAILURE() << path << " holds no such level";
    return *level;
  }
  void start(Level& level) { level.Init(fields, nullptr, finger); }
  // The same, started, after its first frame.
  template <class L>
  L& begin(std::string_view path) {
    L& level = load<L>(path);
    start(level);
    frame();
    return level;
  }

  // --- the pointer ---
  void tap(eng::Vec3 point) {
    press(point);
    release(point);
  }
  // Press at from, move there in even steps, release at to.
  void drag(eng::Vec3 from, eng::Vec3 to, int steps = 8) {
    press(from);
    for (int i = 1; i <= steps; ++i) moveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    release(to);
  }

  void buttonAt(eng::Vec3 point) { BoardFixture::buttonAt(point, 200); }

  // Each success adds 10 to the score.
  int successes() { return engine.store().getInt(GameManager::kScoreKey, 0) / 10; }
  int stored(std::string_view key) { return engine.store().getInt(key, 0); }
};

}  // namespace glyph::testing
