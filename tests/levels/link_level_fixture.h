// A headless board for the pair-linking level's tests: the engine with every
// game component registered, the game scene's camera, the fields node with
// the six field shapes from the content, the line template and finger as the
// game scene authors them, and a game controller to report to. Levels come
// from their content files and are played through the pointer at world points.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/game_constant.h"
#include "core/game_manager.h"
#include "core/game_session.h"
#include "levels/normallevel_manager.h"
#include "platform/gfx/line_renderer.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/input/camera.h"
#include "platform/resources/scene_loader.h"
#include "platform/runtime/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"

namespace glyph::testing {

// Exact in binary, so that sums of steps land where the durations say.
inline constexpr float kLinkStep = 1.0f / 64.0f;

// Headless, quiet, in memory, with a fixed seed so that every deal repeats.
inline eng::EngineOptions linkTestOptions() {
  eng::EngineOptions o;
  o.assetRoot = GLYPH_ASSET_DIR;
  o.logToStderr = false;
  o.audio = false;
  o.seed = 5;
  return o;
}

class LinkLevelTest : public ::testing::Test {
 protected:
  static constexpr float kStep = kLinkStep;

  LinkLevelTest() : engine(linkTestOptions()), log(engine.log()) {
    registerGameComponents(engine.registry());
    eng::World& w = engine.world();
    eng::SceneObject& cam = w.create("Main Camera");
    cam.setLocalPosition({0, 0, -10});
    camera = &cam.add<eng::Camera>();
    camera->orthographicSize = 6.666667f;
    camera->isMain = true;
    fields = &w.create("Fields");
    for (const char* shape : {"set_3_3", "set_3_3_3", "set_4_4", "set_4_4_4", "set_5_5", "set_5_5_5"})
      loadInto(std::string("Scenes/fields/") + shape, fields);
    auto& lineObject = w.create("line");
    line = &lineObject.add<eng::LineRenderer>();
    line->width = 0.16f;
    finger = &w.create("finger");
    finger->add<eng::SpriteRenderer>();
    finger->setActive(false);
    levels = &w.create("Levels");
    game = &w.create("GameManager").add<GameManager>();
    game->Fields = fields;
    game->linePref = line;
    game->fingerPreg = finger;
    frame();
  }

  eng::SceneObject* loadInto(std::string_view path, eng::SceneObject* parent) {
    const eng::SceneLoader loader(engine.resources(), engine.registry());
    auto added = loader.loadInto(engine.world(), path, parent);
    EXPECT_TRUE(added.ok()) << path;
    return added.roots.empty() ? nullptr : added.roots.front();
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

  void frame() { engine.frame(kStep); }
  void run(float seconds) {
    for (float t = 0; t < seconds; t += kStep) frame();
  }

  // --- the board of the current level ---
  FieldController& field() const { return *current->currField.get(); }
  // The tile of column colum whose picture is picture id of that column.
  TileDesp& tile(int colum, int id) const {
    for (const TilesContainer& column : field().AllTiles)
      for (TileDesp* t : column.tiles)
        if (t->colum == colum && t->CorrectId == id) return *t;
    ADD_FAILURE() << "no tile " << id << " in column " << colum;
    return *field().AllTiles.front().tiles.front();
  }
  static eng::Vec3 at(const TileDesp& t) { return t.object().worldPosition(); }
  static bool highlighted(const TileDesp& t) { return t.object().child(0).activeSelf(); }
  // The link lines that show a link now.
  std::vector<eng::LineRenderer*> shownLines() const {
    std::vector<eng::LineRenderer*> shown;
    for (const auto& weak : current->lines)
      if (eng::LineRenderer* l = weak.get(); l && l->points.size() == 2) shown.push_back(l);
    return shown;
  }
  eng::LineRenderer* lineBetween(const TileDesp& a, const TileDesp& b) const {
    for (eng::LineRenderer* l : shownLines())
      if ((l->points[0] == at(a) && l->points[1] == at(b)) || (l->points[0] == at(b) && l->points[1] == at(a)))
        return l;
    return nullptr;
  }

  // --- the pointer, at world points; each call is one frame ---
  eng::Vec2 pixels(eng::Vec3 p) const { return camera->worldToScreen(p).xy(); }
  void press(eng::Vec3 p) {
    engine.input().pushEvent({eng::PointerEvent::Kind::Down, pixels(p)});
    frame();
  }
  void moveTo(eng::Vec3 p) {
    engine.input().pushEvent({eng::PointerEvent::Kind::Move, pixels(p)});
    frame();
  }
  void release(eng::Vec3 p) {
    engine.input().pushEvent({eng::PointerEvent::Kind::Up, pixels(p)});
    frame();
  }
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

  // An interface button lying over the board at a world point.
  void buttonAt(eng::Vec3 p) {
    eng::SceneObject& canvasObj = engine.world().create("Canvas");
    canvasObj.add<eng::Canvas>();
    canvasObj.add<eng::UiRect>();
    eng::SceneObject& buttonObj = canvasObj.createChild("button");
    auto& rect = buttonObj.add<eng::UiRect>();
    rect.setSize({160, 160});
    const eng::Vec2 offset = pixels(p) - eng::Vec2{540, 960};
    rect.setAnchoredPosition({offset.x, offset.y, 0});
    buttonObj.add<eng::UiImage>();
    buttonObj.add<eng::UiButton>();
  }

  // Each success adds 10 to the score; each failure says so on the log.
  int successes() const { return game->score() / GameManager::kScorePerSuccess; }
  std::size_t errors() const { return log.count("sorry, you lose"); }

  eng::Engine engine;
  eng::LogCapture log;
  eng::Camera* camera = nullptr;
  eng::SceneObject* fields = nullptr;
  eng::LineRenderer* line = nullptr;
  eng::SceneObject* finger = nullptr;
  eng::SceneObject* levels = nullptr;
  GameManager* game = nullptr;
  NormallevelManager* current = nullptr;
};

}  // namespace glyph::testing
