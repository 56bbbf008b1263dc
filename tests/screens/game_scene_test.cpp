/*
 * Plays the whole game headless and checks it from outside, through the scene, the game's state
 * and the log. A session built on an engine sets the scene up, frames drive it, and input comes as
 * button clicks by path, direct calls or pointer events in screen pixels. The game is reached
 * through static instances, so a test reads them after its session exists. The fixture tests share
 * one setup; the others build their own engine, because store values or a settings file must be in
 * place before the session is made.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ads/vantad_manager.h"
#include "app/game/game_session.h"
#include "core/field_controller.h"
#include "core/game_manager.h"
#include "core/tile_desp.h"
#include "platform/input/camera.h"
#include "platform/input/input.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "screens/canvas_screen_auto_fix.h"
#include "screens/finish.h"
#include "screens/main_camera_auto_fix.h"
#include "screens/setting_page.h"
#include "tests/screens/engine_fixture.h"

namespace glyph {
namespace {

// The session is a member of the derived class, so it is built after the base's engine and
// destroyed before it.
class GameScene : public testing::EngineTest {
 protected:
  // One frame runs after the session is built, so test bodies meet a scene that has already been
  // stepped once.
  GameScene() : session(*engine) { frame(); }

  // Returns the texts rather than a count, so that a comparison with an empty vector prints the
  // offending messages when it fails.
  std::vector<std::string> errors() const {
    std::vector<std::string> found;
    for (const eng::LogLine& line : log.lines())
      if (line.level == eng::LogLevel::Error) found.push_back(line.text);
    return found;
  }
  // The path starts at a root object of the world, and the object there must carry a UiButton.
  eng::UiButton& button(const std::string& path) const {
    eng::SceneObject* o = engine->world().find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o->get<eng::UiButton>();
  }

  GameSession session;
};

TEST_F(GameScene, LoadsAndStartsWithoutErrors) {
  EXPECT_TRUE(session.ok());
  EXPECT_EQ(errors(), std::vector<std::string>{});
  GameManager* game = GameManager::Instance;
  // An ASSERT rather than an EXPECT, since the lines below dereference the pointer.
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->currLevelDesp->text(), "LEVEL 1");
  EXPECT_EQ(game->scoreDesp->text(), "0");
  EXPECT_FALSE(game->HintBtn->activeFlag());

  eng::Camera* camera = eng::Camera::findMain(world());
  ASSERT_NE(camera, nullptr);
  EXPECT_FLOAT_EQ(camera->halfHeight, 6.666667f);
  EXPECT_FLOAT_EQ(camera->object().worldPosition().z, -10.0f);
  EXPECT_NE(camera->object().get<MainCameraAutoFix>(), nullptr);
  EXPECT_NE(CanvasScreenAutoFix::instance(), nullptr);
}

TEST_F(GameScene, TheResultPageHasItsNamedElementsAndTitles) {
  Finish* finish = Finish::of(*GameManager::Instance);
  ASSERT_NE(finish, nullptr);
  for (const char* name : {"right logo", "special level icon", "speciallevelbtn", "+IQ 30% video", "nothanksbtn",
                           "nextlevelbtn", "nextlevelbonus"})
    EXPECT_NE(finish->successContent->findChild(name), nullptr) << name;
  EXPECT_NE(finish->object().find("fali content/fail button"), nullptr);
  EXPECT_GE(finish->allTitles.size(), 8u);
  // Titles and icons are two parallel lists, so a title added without its icon shows up here as a
  // difference in length.
  EXPECT_EQ(finish->allTitles.size(), finish->allTitleIcons.size());
  for (const eng::Sprite& icon : finish->allTitleIcons) EXPECT_FALSE(icon.empty());
}

TEST_F(GameScene, TheSettingsButtonOpensTheSwitchesThatTheRowsToggle) {
  button("Canvas/game screen/top bar/settings").click();
  SettingPage* settings = SettingPage::of(*GameManager::Instance);
  ASSERT_TRUE(settings->object().activeFlag());
  // Both settings start switched on, which is what makes the single click below a change to off.
  for (const char* path : {SettingPage::kVibrationOn, SettingPage::kMusicOn})
    EXPECT_TRUE(settings->object().find(path)->activeFlag()) << path;

  button("Canvas/settings/bg/music").click();
  // One click has to change both the game's own setting and the switch shown for it, so each is
  // checked.
  EXPECT_FALSE(GameManager::Instance->music());
  EXPECT_TRUE(settings->object().find(SettingPage::kMusicOff)->activeFlag());
  button("Canvas/settings/bg/close").click();
  EXPECT_FALSE(settings->object().activeFlag());
  EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(GameScene, TheResultPageButtonsMoveOn) {
  Finish* finish = Finish::of(*GameManager::Instance);
  // The 7 is just the number handed to the page. The game itself still stands on level 1, so the
  // button leads to level 2 and not to 8.
  finish->Show(true, 7, false);
  run(1.5f);
  button("Canvas/finish/card/success content/nextlevelbtn").click();
  EXPECT_EQ(GameManager::Instance->LevelId_show(), 2);
  EXPECT_FALSE(finish->object().activeFlag());
}

// Played through the pointer: the first level solved, then the restart
// button pressed before the result page opens. The page never opens over
// the fresh board; it opens once that board is solved in its turn.
TEST_F(GameScene, ARestartBeforeTheResultPageOpensKeepsItOffTheFreshBoard) {
  GameManager& game = *GameManager::Instance;
  const eng::Camera& camera = *eng::Camera::findMain(world());
  // Each event gets a frame of its own, so press, move and release reach the game one after
  // another rather than together in one step.
  auto pointer = [&](eng::PointerEvent::Kind kind, eng::Vec2 at) {
    engine->input().pushEvent({kind, at});
    frame();
  };
  // Reads the tiles anew on each call, so the second call works on the board that stands after the
  // restart. The tiles are collected before the first drag, and a tile's screen position is worked
  // out only when its event is sent.
  auto solve = [&] {
    // Each picture of the first column dragged onto its partner in the second.
    std::vector<TileDesp*> tiles;
    game.Fields->forEachChild([&](eng::SceneObject& field) {
      // Inactive fields are passed over, so only tiles of a board in play are dragged.
      if (!field.activeFlag()) return;
      if (FieldController* f = field.get<FieldController>())
        for (const TilesContainer& column : f->AllTiles)
          tiles.insert(tiles.end(), column.tiles.begin(), column.tiles.end());
    });
    auto screen = [&](const TileDesp* t) { return camera.worldToScreen(t->object().worldPosition()).xy(); };
    for (const TileDesp* from : tiles) {
      if (from->colum != 0) continue;
      for (const TileDesp* to : tiles) {
        // Partners share a CorrectId and differ in column: a tile of column 0 goes to the tile of
        // column 1 with the same id, and other columns are left alone.
        if (to->colum != 1 || to->CorrectId != from->CorrectId) continue;
        pointer(eng::PointerEvent::Kind::Down, screen(from));
        pointer(eng::PointerEvent::Kind::Move, screen(to));
        pointer(eng::PointerEvent::Kind::Up, screen(to));
      }
    }
  };
  eng::SceneObject* restart = world().find("Canvas/game screen/bottom bar/restart");
  ASSERT_NE(restart, nullptr);
  // The button's rectangle is resolved against the current screen size, so the press lands on its
  // centre whatever the resolution of the run.
  const eng::Vec2 restartAt = restart->get<eng::UiRect>()->screenFrame(engine->screen().size()).screenBounds().center();

  solve();
  // Stops the test if the drags did not solve the board, as the checks on the page would mean
  // nothing then.
  ASSERT_EQ(game.score(), 10) << "the first level was not solved";
  run(0.5f);
  pointer(eng::PointerEvent::Kind::Down, restartAt);
  pointer(eng::PointerEvent::Kind::Up, restartAt);
  // Together with the 0.5 before the press this goes well past the 1.5 that is enough for the page
  // to open at the end of the test, so a page still pending from the first solve would have shown
  // itself.
  run(2.0f);
  EXPECT_FALSE(game.finishPage->object().activeFlag()) << "the page opened over the restarted board";
  EXPECT_EQ(game.LevelId_show(), 1);

  solve();
  // The restart keeps the 10 points already earned, and solving the same level again adds 10 more.
  EXPECT_EQ(game.score(), 20);
  run(1.5f);
  EXPECT_TRUE(game.finishPage->object().activeFlag());
}

// A page opened over a level whose board reaches beyond the page's card: a
// tap on any tile, over the card or over the dimmed screen around it,
// belongs to the page and selects nothing.
TEST(GamePages, AnOpenPageKeepsEveryTouchOffTheBoard) {
  // The lambdas capture nothing and so convert to plain function pointers. The failed result is
  // shown by a direct call, which spares the test from having to lose the level first.
  const std::vector<std::pair<const char*, void (*)(GameManager&)>> pages{
      {"settings", [](GameManager& game) { game.OnSettingsClick(); }},
      {"failed result", [](GameManager& game) { game.finishPage->Show(false, 35, false); }},
  };
  for (const auto& [name, open] : pages) {
    SCOPED_TRACE(name);
    // A new engine and session for each page keep the first page's state out of the second round.
    // GameManager::Instance is read again below for the same reason.
    eng::Engine engine(testing::headlessOptions());
    // Both values are stored before the session is built, so that it starts on this level.
    engine.store().setInt(GameManager::kNormalLevelIdKey, 34);  // three columns of five
    engine.store().setInt("normal_level_tutor", 1);
    GameSession session(engine);
    ASSERT_TRUE(session.ok());
    engine.frame(testing::kStep);
    GameManager& game = *GameManager::Instance;
    open(game);
    engine.frame(testing::kStep);

    const eng::Camera& camera = *eng::Camera::findMain(engine.world());
    std::vector<TileDesp*> tiles;
    game.Fields->forEachChild([&](eng::SceneObject& field) {
      if (!field.activeFlag()) return;
      if (FieldController* f = field.get<FieldController>())
        for (const TilesContainer& column : f->AllTiles)
          tiles.insert(tiles.end(), column.tiles.begin(), column.tiles.end());
    });
    // Three columns of five make 15. Without this check an empty list would let the loop below
    // pass without a single touch.
    ASSERT_EQ(tiles.size(), 15u);
    for (TileDesp* tile : tiles) {
      const eng::Vec2 at = camera.worldToScreen(tile->object().worldPosition()).xy();
      engine.input().pushEvent({eng::PointerEvent::Kind::Down, at});
      engine.frame(testing::kStep);
      // Checked while the pointer is still down, before the release could take a selection back.
      // The first child of a tile is what shows it as selected.
      EXPECT_FALSE(tile->object().child(0).activeFlag()) << "tile at " << at.x << ", " << at.y << " selected";
      // The release ends this touch, so the next tile gets a press of its own.
      engine.input().pushEvent({eng::PointerEvent::Kind::Up, at});
      engine.frame(testing::kStep);
    }
  }
}

// A run on a throwaway data directory whose settings ask for a preview.
TEST(ScreenPreview, OpensTheRequestedPageOnItsOwn) {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // directory.
  const auto dir = std::filesystem::temp_directory_path() / ("glyph_preview_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // an engine reads it.
  std::ofstream(dir / "settings.json")
      << R"({"preview": {"page": "finish", "level": 10, "progress": 20, "videos": true}})";
  {
    // The inner block ends the session and the engine before their data directory is removed.
    eng::EngineOptions options = testing::headlessOptions();
    options.dataDir = dir;
    eng::Engine engine(options);
    GameSession session(engine);
    ASSERT_TRUE(session.ok());
    for (int i = 0; i < 90; ++i) engine.frame(testing::kStep);
    Finish* finish = Finish::of(*GameManager::Instance);
    ASSERT_TRUE(finish->object().activeFlag());
    EXPECT_TRUE(finish->successContent->findChild("speciallevelbtn")->activeFlag());
    // The preview starts from a progress of 20, and the finished level brings it to 25.
    EXPECT_EQ(finish->currIqProgress(), 25);
    EXPECT_EQ(GameManager::Instance->currLevelDesp->text(), "LEVEL 10");
    EXPECT_EQ(GameManager::Instance->scoreDesp->text(), "100") << "the score of ten levels solved";
  }
  std::filesystem::remove_all(dir);
}

// The cross-promotion panel in the game scene, through the facade: it fills
// the result page's rectangle when the page opens and goes with the next
// level, leaving the next promotion ready.
TEST(ScreenPreview, ShowsTheCrossPromotionPanelOnTheResultPage) {
  const auto dir = std::filesystem::temp_directory_path() / ("glyph_preview_cross_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "settings.json") << R"({"preview": {"page": "finish", "level": 7, "cross_promo": true}})";
  {
    eng::EngineOptions options = testing::headlessOptions();
    options.dataDir = dir;
    eng::Engine engine(options);
    GameSession session(engine);
    ASSERT_TRUE(session.ok());
    for (int i = 0; i < 30; ++i) engine.frame(testing::kStep);
    eng::SceneObject* container = engine.world().find("Canvas/finish/cross promo");
    ASSERT_NE(container, nullptr);
    ASSERT_EQ(container->childCount(), 1u);
    const std::string& name = container->child(0).find("name")->get<eng::UiText>()->text();
    EXPECT_FALSE(name.empty());
    EXPECT_NE(name, "Glyph") << "the game never promotes itself";
    VANTADManager* ads = VANTADManager::Instance;
    // While the promotion is on the page it does not count as ready for this placement; it does
    // again once the next level has taken the panel away.
    EXPECT_FALSE(ads->IsCrossPromoReady("game_finish", "default"));

    GameManager::Instance->OnNextNormal();
    // The panel is counted after a further frame, not straight after the call.
    engine.frame(testing::kStep);
    EXPECT_EQ(container->childCount(), 0u);
    EXPECT_TRUE(ads->IsCrossPromoReady("game_finish", "default"));
  }
  std::filesystem::remove_all(dir);
}

// A preview of the last level there can be: its score of "ten a level" is
// beyond an int, and stays at the top of the range.
TEST(ScreenPreview, TheLastPossibleLevelKeepsItsScoreInRange) {
  const auto dir = std::filesystem::temp_directory_path() / ("glyph_preview_top_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "settings.json") << R"({"preview": {"page": "finish", "level": 2147483647}})";
  {
    eng::EngineOptions options = testing::headlessOptions();
    options.dataDir = dir;
    eng::Engine engine(options);
    GameSession session(engine);
    ASSERT_TRUE(session.ok());
    for (int i = 0; i < 90; ++i) engine.frame(testing::kStep);
    EXPECT_EQ(GameManager::Instance->currLevelDesp->text(), "LEVEL 2147483647");
    // Ten points a level would give 21474836470, so the score stops at 2147483647, the largest
    // 32-bit int.
    EXPECT_EQ(GameManager::Instance->scoreDesp->text(), "2147483647");
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace glyph
