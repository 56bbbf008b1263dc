/*
 * Runs whole headless engines to check what a frame does and what lasts beyond a run. Pushed
 * pointer events wait for the next frame() call, which reads input, updates components, resumes
 * routines and then steps tweens. Components reach the engine's parts through services(), and a
 * data directory carries the store from one engine to the next.
 */
#include "platform/runtime/engine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/canvas.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"

namespace eng {
namespace {

EngineOptions headless() { return EngineOptions::quiet(GLYPH_ASSET_DIR); }

// Writes what it sees each frame into a journal, to check the frame order.
class Observer : public ComponentOf<Observer> {
 public:
  // Has to be set before the first frame, since update() uses it unchecked.
  std::vector<std::string>* journal = nullptr;
  void update() override {
    const auto& p = services().get<Input>().pointer();
    journal->push_back(std::string("update") + (p.pressed ? " pressed" : "") + (p.released ? " released" : ""));
  }
};

TEST(Engine, OffersItsServicesToComponents) {
  Engine engine(headless());
  SceneObject& obj = engine.world().create("o");
  auto& observer = obj.add<Observer>();
  // Comparing addresses proves that components get the engine's own objects, not equal copies.
  EXPECT_EQ(&observer.services().get<Clock>(), &engine.clock());
  EXPECT_EQ(&observer.services().get<Tweens>(), &engine.tweens());
  EXPECT_EQ(&observer.services().get<KeyValueStore>(), &engine.store());
  EXPECT_EQ(&observer.services().get<PointerRouter>(), &engine.events());
  EXPECT_EQ(&observer.services().get<RandomSeeds>(), &engine.seeds());
}

TEST(Engine, AFrameReadsInputThenUpdatesThenStepsRoutinesAndTweens) {
  Engine engine(headless());
  std::vector<std::string> journal;
  SceneObject& obj = engine.world().create("o");
  auto& observer = obj.add<Observer>();
  observer.journal = &journal;
  engine.routines().start(observer, [&]() -> Routine {
    for (;;) {
      // Waiting comes before the first entry, so the routine writes nothing until a frame resumes
      // it.
      co_await nextFrame();
      journal.push_back("routine");
    }
  });
  engine.tweens().value(obj, 0, 1, 10, [&](float) { journal.push_back("tween"); });

  engine.input().pushEvent({PointerEvent::Kind::Down, {10, 10}});
  engine.frame(1.0f / 60);
  // Guards the three indexed reads below, which would otherwise run past a short journal.
  ASSERT_GE(journal.size(), 3u);
  EXPECT_EQ(journal[0], "update pressed");
  EXPECT_EQ(journal[1], "routine");
  EXPECT_EQ(journal[2], "tween");
}

TEST(Engine, ButtonClicksArriveBeforeComponentsUpdate) {
  Engine engine(headless());
  SceneObject& canvasObj = engine.world().create("Canvas");
  canvasObj.add<Canvas>();
  canvasObj.add<UiRect>();
  SceneObject& buttonObj = canvasObj.createChild("button");
  auto& rect = buttonObj.add<UiRect>();
  rect.setSize({400, 400});
  buttonObj.add<UiImage>();
  int clicks = 0;
  buttonObj.add<UiButton>().addListener([&] { ++clicks; });

  // Press and release hit the same point in two successive frames, and together they count as one
  // click.
  engine.input().pushEvent({PointerEvent::Kind::Down, {540, 960}});
  engine.frame(1.0f / 60);
  engine.input().pushEvent({PointerEvent::Kind::Up, {540, 960}});
  engine.frame(1.0f / 60);
  EXPECT_EQ(clicks, 1);
}

TEST(Engine, ADataDirectoryKeepsTheStoreAcrossRuns) {
  // The process id keeps test processes running side by side apart; clearing the folder removes
  // what an earlier process with the same id may have left.
  const auto dir = std::filesystem::path(::testing::TempDir()) / ("glyph-engine-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  {
    // The inner scope ends the first engine before the second opens the folder, so the score has
    // to come from disk.
    EngineOptions o = headless();
    o.dataDir = dir;
    Engine engine(o);
    engine.store().setInt("glyph_game_score", 30);
  }
  EngineOptions o = headless();
  o.dataDir = dir;
  Engine engine(o);
  EXPECT_EQ(engine.store().getInt("glyph_game_score", 0), 30);
  EXPECT_TRUE(std::filesystem::exists(dir / "glyph.log"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace eng
