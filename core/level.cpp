/*
 * Gives level types their shared behaviour: starting and releasing the level object, the round
 * trip of a hint video, clearing up a tutorial, and the feedback of a selection. Init resets the
 * run and activates the object; OnHint later asks the ad manager for a video, whose closing comes
 * back through OnHintVideoClose. Player settings are read through GameManager::Instance, and
 * helpers that may run outside a world test world() before asking for a service.
 */
#include "core/level.h"

#include "ads/vantad_manager.h"
#include "core/game_constant.h"
#include "core/game_manager.h"
#include "core/tutorial_key.h"
#include "platform/audio/haptics.h"
#include "platform/audio/sound_manager.h"
#include "platform/input/input.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/services.h"
#include "platform/scene/world.h"
#include "platform/store/key_value_store.h"
#include "platform/tween/tweens.h"
#include "platform/ui/pointer_router.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_rect.h"

namespace glyph {
namespace {

// The controller asks for the hint video as "glyphcrown"; it is shown as
// "glyphquiz", so the analytics tell the query and the show apart.
constexpr std::string_view kShowGameType = "glyphquiz";

}  // namespace

void Level::awake() { seedFromWorld(rng, services()); }

void Level::OnHintVideoClose(bool) {}

void Level::ReleaseGame() { object().setActive(false); }

void Level::Init(eng::SceneObject* fields, eng::LineStrip*, eng::SceneObject* newFinger) {
  finger = newFinger;
  if (finger) finger->setActive(false);
  success = false;
  // Hides every level's field, so a level type that calls this base first can then show its own.
  if (fields) fields->forEachChild([](eng::SceneObject& field) { field.setActive(false); });
  if (GameManager* gm = GameManager::Instance) gm->HidHint();
  object().setActive(true);
  // A start or restart gives the same feedback as a selection, subject to the player's settings.
  vibrateSelection();
}

void Level::DoTutor() {}

void Level::StopTutor() {
  // The board's tweens only: the interface is not the board, so a hint
  // button sliding in or a page's animation goes on when the board is
  // touched.
  if (world())
    services().get<eng::Tweens>().killAllBut([](const eng::SceneObject& target) {
      // True spares the target's tweens. A target without a UiRect, or whose rect has no canvas,
      // counts as board and loses them.
      const auto* rect = target.get<eng::UiRect>();
      return rect && rect->canvas();
    });
  if (finger) finger->setActive(false);
  tutorSequ.kill(true);
  tutorSequ = {};
}

void Level::CheckInput() {}

void Level::OnHint() {
  GameManager* gm = GameManager::Instance;
  if (!gm || !gm->isRewardAdReady(GameConstant::Hint, true)) return;
  VANTADManager* ads = VANTADManager::Instance;
  if (!ads) return;
  // The video may close after this level is destroyed; the weak handle then yields null and the
  // result is dropped.
  eng::Weak<Level> self = weakAs<Level>();
  ads->ShowReward(
      GameConstant::Hint,
      [self](bool result) {
        if (Level* level = self.get()) level->OnHintVideoClose(result);
      },
      kShowGameType);
}

void Level::playSelectMusic() {
  GameManager* gm = GameManager::Instance;
  if (!gm || !gm->music() || !world()) return;
  if (auto* sound = services().find<eng::SoundManager>()) sound->play("select", 1.0f);
}

void Level::vibrateSelection() {
  // Played before the vibration test, so switching vibration off does not silence the sound.
  playSelectMusic();
  GameManager* gm = GameManager::Instance;
  if (!gm || !gm->vibrate() || !world()) return;
  if (auto* haptics = services().find<eng::Haptics>()) haptics->mediumImpact();
}

bool Level::ifClickedUIButton() const {
  if (!world()) return false;
  const eng::Vec2 at = services().get<eng::Input>().pointer().position;
  // The search goes down from each hit element, so a panel counts even where the pointer misses
  // the button inside it.
  for (eng::SceneObject* hit : services().get<eng::PointerRouter>().elementsAt(at))
    if (hit && hit->getInChildren<eng::UiButton>()) return true;
  return false;
}

bool Level::tutorialDue(std::string_view key) const {
  eng::KeyValueStore* s = store();
  // Without a store nothing can be remembered, so the tutorial counts as due.
  return !s || glyph::tutorialDue(*s, key);
}

void Level::markTutorialDone(std::string_view key) {
  if (eng::KeyValueStore* s = store()) glyph::markTutorialDone(*s, key);
}

// Does not mark key as done: the hint repeats on later calls until markTutorialDone records it.
void Level::tutorByHint(std::string_view key, const std::function<void()>& hint) {
  if (tutorialDue(key)) {
    hint();
    return;
  }
  if (finger) finger->setActive(false);
}

eng::Tweens* Level::fingerTweens() const { return finger && world() ? &services().get<eng::Tweens>() : nullptr; }

BoardView Level::emptyBoard(std::string_view kind, BoardPlay play) const {
  BoardView view;
  view.kind = kind;
  view.play = play;
  view.busy = success;
  return view;
}

bool Level::moving(const eng::SceneObject& target) const {
  return world() && services().get<eng::Tweens>().running(target);
}

eng::KeyValueStore* Level::store() const { return world() ? &services().get<eng::KeyValueStore>() : nullptr; }

}  // namespace glyph
