// The game scene in miniature for the controller's and the levels' tests: a
// headless engine, the controller with every authored reference filled, the
// event log, the ad facade on a scripted broker, a result page, and test
// levels that record what the controller asks of them.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "ads/vantad_manager.h"
#include "analytics/firebase_manager.h"
#include "core/game_manager.h"
#include "core/game_pages.h"
#include "core/level.h"
#include "platform/runtime/engine.h"
#include "platform/scene/weak.h"
#include "tests/ads/scripted_broker.h"

namespace eng {
class ParticleBurst;
class UiText;
}  // namespace eng

namespace glyph::testing {

// The result page as the controller sees it (the real one is a floor
// above): it opens with the success or the failure content, shows the
// cross-promotion as the real page does, and closes.
class TestResultPage : public eng::ComponentOf<TestResultPage, ResultPage> {
 public:
  eng::Weak<eng::SceneObject> successContent;
  eng::Weak<eng::SceneObject> failContent;

  void Show(bool passed, int levelShown, bool isSpecial) override;
  void Hide() override;
};

class TestLevel : public eng::ComponentOf<TestLevel, Level> {
 public:
  int inits = 0;
  int releases = 0;
  int inputPolls = 0;
  std::vector<bool> hintResults;

  void Init(eng::SceneObject* fields, eng::LineStrip* line, eng::SceneObject* fingerObj) override {
    Level::Init(fields, line, fingerObj);
    ++inits;
  }
  void ReleaseGame() override {
    Level::ReleaseGame();
    ++releases;
  }
  void CheckInput() override { ++inputPolls; }
  void OnHintVideoClose(bool result) override { hintResults.push_back(result); }

  using Level::ifClickedUIButton;
  using Level::markTutorialDone;
  using Level::tutorialDue;
  using Level::vibrateSelection;
};

struct SceneOptions {
  int normalLevels = 3;
  int specialLevels = 2;
  // Runs on the store before the scene starts: the progress of an earlier run.
  std::function<void(eng::KeyValueStore&)> stored;
};

class GameScene {
 public:
  // Exact in binary, so that sums of steps land on whole seconds.
  static constexpr float kStep = 0.125f;

  explicit GameScene(SceneOptions options = {});
  ~GameScene();

  void frame() { engine.frame(kStep); }
  void run(float seconds);

  // Events handed to the event log so far, by name, oldest first.
  std::vector<FireBaseEvent> events(std::string_view name) const;
  int sounds(std::string_view name);

  eng::Engine engine;
  GameManager* game = nullptr;
  VANTADManager* ads = nullptr;
  ScriptedBroker* broker = nullptr;
  TestResultPage* finish = nullptr;
  eng::SceneObject* successContent = nullptr;
  eng::SceneObject* failContent = nullptr;
  eng::UiRect* hintRect = nullptr;
  eng::SceneObject* fields = nullptr;
  eng::SceneObject* finger = nullptr;
  eng::ParticleBurst* effect = nullptr;
  eng::UiText* scoreLabel = nullptr;
  eng::UiText* levelLabel = nullptr;
  std::vector<TestLevel*> normal;
  std::vector<TestLevel*> special;
};

}  // namespace glyph::testing
