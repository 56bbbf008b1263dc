// The window's habits with the real game: keys arrive as scripted key
// presses through the engine's input, the window is a stand-in.
#include "app/window_habits.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <vector>

#include "app/game/game_session.h"
#include "app/window_place.h"
#include "core/game_manager.h"
#include "platform/store/memory_store.h"
#include "platform/store/sqlite_store.h"
#include "screens/setting_page.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {

using eng::Key;
using eng::KeyPress;
using eng::KeyScript;

// Seconds of game time per frame; the pause test below expects three of them, about 0.05 s, on the
// clock.
constexpr float kStep = 1.0f / 60.0f;

// Holds no state of its own: it reads and writes a State that the fixture owns. The object itself
// is handed over to WindowHabits, so the tests look at and change the window through that State,
// which also outlives a restart.
class StandInWindow final : public WindowControls {
 public:
  struct State {
    bool fullscreen = false;
    eng::WindowPlace place{{600, 900}, eng::PixelPoint{40, 70}, false};
  };
  explicit StandInWindow(State& state) : state_(state) {}
  bool fullscreen() const override { return state_.fullscreen; }
  void setFullscreen(bool on) override { state_.fullscreen = on; }
  // The live fullscreen flag replaces the one inside the kept place, so a test that sets
  // fullscreen to true and a place ending in false reads back a place with true.
  eng::WindowPlace place() const override {
    eng::WindowPlace p = state_.place;
    p.fullscreen = state_.fullscreen;
    return p;
  }

 private:
  State& state_;
};

class WindowHabitsTest : public ::testing::Test {
 protected:
  // The settings file has to be in the data directory before start() makes an engine on it.
  void SetUp() override {
    // No reports leave the test.
    std::ofstream(dir_.path() / "settings.json") << R"({"tracker_app_id_android": "", "netstate_probe_url": ""})";
    start();
  }
  // Serves as first start and as restart. The old run is taken down in reverse order of making,
  // because the habits and the session were both made on the engine. The data directory stays the
  // same, so the new engine finds what the previous run stored. On the first call the resets do
  // nothing.
  void start() {
    habits_.reset();
    session_.reset();
    engine_.reset();
    eng::EngineOptions o = eng::EngineOptions::quiet(GLYPH_ASSET_DIR, 5);
    o.dataDir = dir_.path();
    engine_.emplace(o);
    session_.emplace(*engine_);
    // A failed ASSERT returns from start() only and leaves habits_ empty. Called from SetUp(),
    // that keeps GoogleTest from running the test body; a test that calls start() itself would
    // carry on.
    ASSERT_TRUE(session_->ok());
    habits_.emplace(*engine_, std::make_unique<StandInWindow>(window_));
  }
  // One frame of the program's loop: the window's state, the engine, the keys.
  bool frame(bool minimized = false, bool focused = true) {
    // The window's state goes first, since it decides whether this very frame still runs. In the
    // background neither the engine nor the keys get a turn, and the result is true because a
    // paused program keeps running. Otherwise false means that a key asked to quit.
    habits_->afterEvents(minimized, focused);
    if (engine_->inBackground()) return true;
    engine_->frame(kStep);
    return habits_->afterFrame();
  }
  // Ignores the result of frame(), so a request to quit does not cut the run short.
  void run(int frames) {
    for (int i = 0; i < frames; ++i) frame();
  }
  SettingPage& settings() { return *SettingPage::of(*GameManager::Instance); }

  // The order of these members matters: they are destroyed from the last to the first, so the
  // habits go before the session and engine they work with, and the window's State and the
  // directory go after them.
  eng::testing::TempDir dir_;
  StandInWindow::State window_;
  std::optional<eng::Engine> engine_;
  std::optional<GameSession> session_;
  std::optional<WindowHabits> habits_;
};

TEST(WindowKeys, OnlyTheUsualChordsActOnTheWindow) {
  struct Case {
    KeyPress press;
    WindowAction action;
  };
  // The first two flags after the key are ctrl and alt. The third is tolerated with Alt+Enter and
  // Ctrl+Q but turns F11 into no action, and ctrl added to Alt+Enter or alt added to Ctrl+Q does
  // the same.
  const Case cases[] = {
      {{Key::F11}, WindowAction::ToggleFullscreen},
      {{Key::Enter, false, true}, WindowAction::ToggleFullscreen},
      {{Key::Enter, false, true, true}, WindowAction::ToggleFullscreen},
      {{Key::Q, true}, WindowAction::Quit},
      {{Key::Q, true, false, true}, WindowAction::Quit},
      {{Key::Q}, WindowAction::None},
      {{Key::Enter}, WindowAction::None},
      {{Key::Enter, true, true}, WindowAction::None},
      {{Key::F11, false, false, true}, WindowAction::None},
      {{Key::Q, true, true}, WindowAction::None},
      {{Key::Escape}, WindowAction::None},
  };
  for (const Case& c : cases) EXPECT_EQ(windowActionFor(c.press), c.action) << c.press.name();
}

TEST_F(WindowHabitsTest, F11AndAltEnterSwitchFullScreenAndCtrlQQuits) {
  // Script frames count from 0, so a press at frame 2 acts in the third call of frame().
  engine_->input().play(KeyScript()
                            .atFrame(2)
                            .press({Key::F11})
                            .atFrame(4)
                            .press({Key::Enter, false, true})
                            .atFrame(6)
                            .press({Key::F11})
                            .atFrame(8)
                            .press({Key::Q, true}));
  std::vector<bool> fullscreen;
  int frames = 0;
  // The limit of 20 ends the loop if the quit never comes. The call that quits returns false
  // before the counter and the list are touched, so neither includes it.
  while (frames < 20 && frame()) {
    ++frames;
    fullscreen.push_back(window_.fullscreen);
  }
  EXPECT_EQ(frames, 8);  // the ninth frame, frame 8 of the script, asked to quit
  // One entry per frame: F11 at frame 2 gives true for 2 and 3, Alt+Enter at 4 gives false for 4
  // and 5, F11 at 6 gives true for 6 and 7.
  EXPECT_EQ(fullscreen, (std::vector<bool>{false, false, true, true, false, false, true, true}));
}

TEST_F(WindowHabitsTest, EscapeClosesTheSettingsPageAndDoesNothingOnTheBareGameScreen) {
  run(5);
  GameManager::Instance->OnSettingsClick();
  ASSERT_TRUE(settings().object().activeFlag());
  const int levelBefore = GameManager::Instance->LevelId_show();

  // The script counts from this call, although five frames have already run: run(2) covers its
  // frames 0 and 1 with the first Escape, and the two single frames further down are 2 and 3 with
  // the second.
  engine_->input().play(KeyScript().atFrame(1).press({Key::Escape}).atFrame(3).press({Key::Escape}));
  run(2);
  EXPECT_FALSE(settings().object().activeFlag());
  EXPECT_EQ(engine_->dialogs().count(), 0u);

  // Nothing open: a second Escape leaves the game as it is, and keeps it running.
  eng::LogCapture log(engine_->log());
  ASSERT_TRUE(frame());
  ASSERT_TRUE(frame());
  EXPECT_FALSE(settings().object().activeFlag());
  EXPECT_EQ(GameManager::Instance->LevelId_show(), levelBefore);
  // The capture began after the page had closed, so only a line logged since then could match.
  EXPECT_FALSE(log.contains("closed"));

  // Opened and closed by its own button, the page is no longer Escape's.
  GameManager::Instance->OnSettingsClick();
  settings().OnCloseClick();
  EXPECT_EQ(engine_->dialogs().count(), 0u);
}

TEST_F(WindowHabitsTest, TheGamePausesInTheBackgroundAndResumesOnReturn) {
  run(10);
  // Without music playing now, finding a playlist after the return would prove nothing about
  // resuming.
  ASSERT_TRUE(engine_->sound().currentPlaylist());  // the game's music plays
  struct Case {
    const char* what;
    bool minimized;
    bool focused;
  };
  // Either sign alone is enough for the background: a minimised window that still has the focus
  // pauses too.
  for (const Case c : {Case{"focus lost", false, false}, Case{"minimised", true, true}, Case{"both", true, false}}) {
    SCOPED_TRACE(c.what);
    const double before = engine_->clock().time();
    const std::uint64_t framesBefore = engine_->clock().frameCount();
    for (int i = 0; i < 30; ++i) {
      frame(c.minimized, c.focused);
      engine_->frame(kStep);  // even a frame run by mistake moves nothing
    }
    EXPECT_TRUE(engine_->inBackground());
    EXPECT_TRUE(engine_->sound().paused());
    // Exact comparison is right here, because a clock that is never stepped keeps the very same
    // value.
    EXPECT_EQ(engine_->clock().time(), before);
    EXPECT_EQ(engine_->clock().frameCount(), framesBefore);

    // The first of these frames leaves the background and already runs the engine, so three calls
    // give three steps. The time spent away is not caught up: the clock gains 0.05 s, within a
    // small tolerance for rounding.
    run(3);
    EXPECT_FALSE(engine_->inBackground());
    EXPECT_FALSE(engine_->sound().paused());
    EXPECT_NEAR(engine_->clock().time(), before + 3.0 * static_cast<double>(kStep), 1e-4);
    EXPECT_TRUE(engine_->sound().currentPlaylist());
  }
}

TEST_F(WindowHabitsTest, TheWindowsPlaceIsKeptWhenTheGamePausesAndAtTheEnd) {
  // A negative x is a valid position and has to survive the store, as on a screen left of the main
  // one.
  window_.place = {{720, 1280}, eng::PixelPoint{-300, 15}, false};
  frame(false, false);  // to the background: kept at once
  EXPECT_EQ(readWindowPlace(engine_->store()), window_.place);

  // Back to the foreground first, so that the next values are set while the game runs. No frame
  // follows them, so no pause can have kept them.
  frame();
  window_.fullscreen = true;
  window_.place = {{500, 800}, eng::PixelPoint{12, 34}, false};
  start();  // the previous run ends: kept again
  eng::WindowPlace expected = window_.place;
  expected.fullscreen = true;
  EXPECT_EQ(readWindowPlace(engine_->store()), expected);
}

TEST(WindowPlace, RoundTripsThroughTheStoreOnDisk) {
  eng::testing::TempDir dir;
  eng::Log log;
  const eng::WindowPlace place{{640, 1000}, eng::PixelPoint{-1200, 80}, true};
  {
    // The inner block closes this store before the file is opened again, so the place is read from
    // disk and not from the first store's memory.
    eng::SqliteStore store(dir / "store.sqlite", log);
    writeWindowPlace(store, place);
  }
  eng::SqliteStore store(dir / "store.sqlite", log);
  EXPECT_EQ(readWindowPlace(store), place);

  // Centred again when the position is gone.
  writeWindowPlace(store, {{640, 1000}, std::nullopt, false});
  // The position written earlier, -1200 and 80, must not show through once a place without one is
  // written.
  EXPECT_EQ(readWindowPlace(store).position, std::nullopt);
}

TEST(WindowPlace, DamagedOrPartialValuesFallBackOnTheDefaults) {
  const eng::WindowPlace defaults{{540, 960}, std::nullopt, false};
  struct Case {
    const char* what;
    std::function<void(eng::KeyValueStore&)> write;
    eng::WindowPlace expected;
  };
  // Width and height stand or fall together: 20 by 900 gives the default 540 by 960, not 540 by
  // 900. A width kept as text counts as unusable, even when it spells a number.
  const Case cases[] = {
      {"nothing kept", [](eng::KeyValueStore&) {}, defaults},
      {"below the minimum",
       [](eng::KeyValueStore& s) {
         s.setInt(kWindowWidthKey, 20);
         s.setInt(kWindowHeightKey, 900);
       },
       defaults},
      {"absurdly large",
       [](eng::KeyValueStore& s) {
         s.setInt(kWindowWidthKey, 600);
         s.setInt(kWindowHeightKey, 1 << 30);
       },
       defaults},
      {"one side only", [](eng::KeyValueStore& s) { s.setInt(kWindowWidthKey, 600); }, defaults},
      {"x without y", [](eng::KeyValueStore& s) { s.setInt(kWindowXKey, 100); }, defaults},
      {"a text for a number",
       [](eng::KeyValueStore& s) {
         s.setString(kWindowWidthKey, "600");
         s.setInt(kWindowHeightKey, 900);
       },
       defaults},
      {"a good size with a damaged place",
       [](eng::KeyValueStore& s) {
         // Size and position are judged apart. The x of 1 << 30 takes the good y of 10 down with
         // it, but 600 by 900 stays.
         s.setInt(kWindowWidthKey, 600);
         s.setInt(kWindowHeightKey, 900);
         s.setInt(kWindowXKey, 1 << 30);
         s.setInt(kWindowYKey, 10);
       },
       {{600, 900}, std::nullopt, false}},
  };
  for (const Case& c : cases) {
    // A fresh store for each case, so that no key from an earlier one fills a gap.
    eng::MemoryStore store;
    c.write(store);
    EXPECT_EQ(readWindowPlace(store, defaults), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace glyph
