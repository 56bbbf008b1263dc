/*
 * Builds in code the scene in which the GameManager tests run and gives them ways to step it and
 * read it back. The constructor works in a fixed order: stored values, the interface, the game
 * root with its controllers and levels, and last the scripted broker. The world owns the objects
 * once it has adopted the two roots; the scene keeps plain pointers to them, which stay valid
 * because adopting moves the owning pointer and not the object.
 */
#include "tests/core/game_scene.h"

#include <memory>
#include <string>

#include "analytics/statistics_controller.h"
#include "platform/gfx/line_strip.h"
#include "platform/gfx/particle_burst.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace glyph::testing {
namespace {

eng::EngineOptions headless() { return eng::EngineOptions::quiet(GLYPH_ASSET_DIR, 1234); }

// Adds the rect before the component that is drawn in it. The component is what comes back, so a
// caller that also wants the rect asks the object for it.
template <class T>
T& withRect(eng::SceneObject& obj, eng::Vec2 size, eng::Vec3 at) {
  auto& rect = obj.add<eng::UiRect>();
  rect.setSize(size);
  rect.setAnchorOffset(at);
  return obj.add<T>();
}

}  // namespace

GameScene::GameScene(SceneOptions options) : engine(headless()) {
  // Runs before any object exists, so the controller reads these values when it starts.
  if (options.stored) options.stored(engine.store());
  eng::World& world = engine.world();

  // The interface, first, so the controller finds its button's rest position.
  auto canvas = std::make_unique<eng::SceneObject>("Canvas");
  canvas->add<eng::Canvas>();
  eng::SceneObject& hint = canvas->createChild("hint");
  // The offset given here is the rest position that the hint button slides back to.
  withRect<eng::UiImage>(hint, {160, 160}, {400, -700, 0});
  hint.add<eng::UiButton>();
  hintRect = hint.get<eng::UiRect>();
  scoreLabel = &withRect<eng::UiText>(canvas->createChild("score"), {300, 80}, {-300, 850, 0});
  levelLabel = &withRect<eng::UiText>(canvas->createChild("level"), {300, 80}, {300, 850, 0});
  eng::SceneObject& cross = canvas->createChild("cross");
  cross.add<eng::UiRect>();
  eng::SceneObject& page = canvas->createChild("finish");
  // Starts closed, as the tests take an active page to mean that Show has been called.
  page.setActive(false);
  finish = &page.add<TestResultPage>();
  successContent = &page.createChild("success content");
  failContent = &page.createChild("fali content");
  // Weak references: the page does not own its contents, and Show tests each one before use.
  finish->successContent = successContent->weak();
  finish->failContent = failContent->weak();
  world.adopt(std::move(canvas));

  auto root = std::make_unique<eng::SceneObject>("Game");
  root->add<StatisticsController>();
  ads = &root->add<VANTADManager>();
  game = &root->add<GameManager>();
  fields = &root->createChild("Fields");
  fields->createChild("Set_3_3");
  fields->createChild("Memo");
  finger = &root->createChild("finger");
  eng::SceneObject& line = root->createChild("line");
  line.setActive(false);
  effect = &root->createChild("effect").add<eng::ParticleBurst>();
  eng::SceneObject& levels = root->createChild("Levels");
  // Levels start inactive, so an active one was switched on by the controller. The vector follows
  // the order of creation, which makes normal[i] the level with list index i.
  for (int i = 0; i < options.normalLevels; ++i) {
    eng::SceneObject& obj = levels.createChild("normal_" + std::to_string(i));
    obj.setActive(false);
    normal.push_back(&obj.add<TestLevel>());
  }
  for (int i = 0; i < options.specialLevels; ++i) {
    eng::SceneObject& obj = levels.createChild("special_" + std::to_string(i));
    obj.setActive(false);
    special.push_back(&obj.add<TestLevel>());
  }

  // The controller's references are all filled in before its root joins the world, so it cannot
  // start with some of them unset.
  game->allNormalLevels.assign(normal.begin(), normal.end());
  game->allSpecialLevels.assign(special.begin(), special.end());
  game->finishPage = finish;
  game->fingerPreg = finger;
  game->hintBtn = hintRect;
  game->HintBtn = &hint;
  game->scoreDesp = scoreLabel;
  game->currLevelDesp = levelLabel;
  game->linePref = &line.add<eng::LineStrip>();
  game->Fields = fields;
  game->finishEff = effect;
  game->CrossContainer = cross.get<eng::UiRect>();
  world.adopt(std::move(root));

  auto scripted = std::make_unique<ScriptedBroker>();
  // Taken before the move below, which leaves the unique_ptr empty.
  broker = scripted.get();
  ads->setBroker(std::move(scripted));
}

GameScene::~GameScene() = default;

// Shows one of the two contents and hides the other, then opens the page. It asks the controller
// for the cross-promotion itself, which is how the tests come to see it in the broker's record.
void TestResultPage::Show(bool passed, int, bool) {
  if (eng::SceneObject* content = successContent.get()) content->setActive(passed);
  if (eng::SceneObject* content = failContent.get()) content->setActive(!passed);
  object().setActive(true);
  if (GameManager* game = GameManager::Instance) game->ShowCross();
}

void TestResultPage::Hide() { object().setActive(false); }

// Runs whole frames until the time is covered, so it may overshoot by less than one step: with a
// step of 0.125, a request for 0.3 takes three frames.
void GameScene::run(float seconds) {
  for (float t = 0; t < seconds; t += kStep) frame();
}

// Keeps the order of logging, so back() is the latest event of that name. Without a controller or
// its event log the result is empty, and the size checks in the tests fail instead of the process.
std::vector<FireBaseEvent> GameScene::events(std::string_view name) const {
  std::vector<FireBaseEvent> out;
  StatisticsController* log = StatisticsController::Instance();
  if (!log || !log->firebase()) return out;
  for (FireBaseEvent& e : log->firebase()->cachedEvents())
    if (e.eventId == name) out.push_back(std::move(e));
  return out;
}

// Converted to int so that tests can compare it with plain literals.
int GameScene::sounds(std::string_view name) { return static_cast<int>(engine.sound().playCount(name)); }

}  // namespace glyph::testing
