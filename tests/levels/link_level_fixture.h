// The board of the pair-linking level's tests: the six field shapes from the
// content, the line template and finger as the game scene authors them.
// Levels come from their content files and are played through the pointer.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_constant.h"
#include "core/game_manager.h"
#include "levels/normallevel_manager.h"
#include "platform/gfx/line_strip.h"
#include "platform/gfx/sprite_view.h"
#include "platform/runtime/engine.h"
#include "platform/scene/scene_object.h"
#include "tests/levels/board_fixture.h"

namespace glyph::testing {

inline constexpr float kLinkStep = BoardFixture::kStep;

// Every deal repeats.
inline constexpr std::uint32_t kLinkSeed = 5;
inline eng::EngineOptions linkTestOptions() { return eng::EngineOptions::quiet(GLYPH_ASSET_DIR, kLinkSeed); }

class LinkLevelTest : public BoardFixture {
 protected:
  LinkLevelTest()
      : BoardFixture(kLinkSeed, {"Scenes/fields/set_3_3", "Scenes/fields/set_3_3_3", "Scenes/fields/set_4_4",
                                 "Scenes/fields/set_4_4_4", "Scenes/fields/set_5_5", "Scenes/fields/set_5_5_5"}),
        log(engine.log()) {
    auto& lineObject = engine.world().create("line");
    line = &lineObject.add<eng::LineStrip>();
    line->width = 0.16f;
    finger->add<eng::SpriteView>();
    game->linePref = line;
    frame();
  }

  // A level of the content ("normal_01"), not yet started.
  NormallevelManager& load(std::string_view name) {
    eng::SceneObject* root = loadInto("Scenes/levels/normal/" + std::string(name), levels);
    NormallevelManager* level = root ? root->get<NormallevelManager>() : nullptr;
    if (!level) ADD_FAILURE() << name << " holds no pair-linking level";
    return *level;
  }
  void start(NormallevelManager& level) {
    current = &level;
    level.Init(fields, line, finger);
  }
  // A level started with its tutorial already done, so no finger runs.
  NormallevelManager& play(std::string_view name) {
    engine.store().setInt(GameConstant::NormalLevelTutor, 1);
    NormallevelManager& level = load(name);
    start(level);
    return level;
  }

  // --- the board of the current level ---
  FieldController& field() const { return *current->field(); }
  // The tile of column colum whose picture is picture id of that column.
  TileDesp& tile(int colum, int id) const {
    for (const TilesContainer& column : field().AllTiles)
      for (TileDesp* t : column.tiles)
        if (t->colum == colum && t->CorrectId == id) return *t;
    ADD_FAILURE() << "no tile " << id << " in column " << colum;
    return *field().AllTiles.front().tiles.front();
  }
  static eng::Vec3 at(const TileDesp& t) { return t.object().worldPosition(); }
  static bool highlighted(const TileDesp& t) { return t.object().child(0).activeFlag(); }
  // The link lines that show a link now.
  std::vector<eng::LineStrip*> shownLines() const {
    std::vector<eng::LineStrip*> shown;
    for (const auto& weak : current->linkLines())
      if (eng::LineStrip* l = weak.get(); l && l->points.size() == 2) shown.push_back(l);
    return shown;
  }
  eng::LineStrip* lineBetween(const TileDesp& a, const TileDesp& b) const {
    for (eng::LineStrip* l : shownLines())
      if ((l->points[0] == at(a) && l->points[1] == at(b)) || (l->points[0] == at(b) && l->points[1] == at(a)))
        return l;
    return nullptr;
  }

  // --- the pointer ---
  void tap(const TileDesp& t) {
    press(at(t));
    release(at(t));
  }
  // One stroke: down on the first tile, over each next one, up on the last.
  void drag(std::initializer_list<const TileDesp*> path) {
    const TileDesp* last = *path.begin();
    press(at(*last));
    for (const TileDesp* t : path) {
      if (t == *path.begin()) continue;
      moveTo(at(*t));
      last = t;
    }
    release(at(*last));
  }

  void buttonAt(eng::Vec3 p) { BoardFixture::buttonAt(p, 160); }

  // Each success adds 10 to the score; each failure says so on the log.
  int successes() const { return game->score() / GameManager::kScorePerSuccess; }
  std::size_t errors() const { return log.count("sorry, you lose"); }

  eng::LogCapture log;
  eng::LineStrip* line = nullptr;
  NormallevelManager* current = nullptr;
};

}  // namespace glyph::testing
