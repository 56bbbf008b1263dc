// The result page shown after every level. On success it shows the IQ bar
// rising, the player's title and, by the level number, one of four button
// layouts: the next level, a bonus next level, a special level unlocked by a
// rewarded video, or 30 more IQ for a rewarded video. On failure it shows the
// failure content and its button. It owns the persistent IQ progress and
// title index.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/game_pages.h"
#include "platform/gfx/sprite.h"
#include "platform/scene/component.h"
#include "platform/scene/weak.h"
#include "platform/time/routine.h"
#include "platform/time/routines.h"
#include "platform/tween/tween.h"

namespace eng {
class KeyValueStore;
class Routines;
class SceneObject;
class Tweens;
class UiImage;
class UiSlider;
class UiText;
}  // namespace eng

namespace glyph {

class GameManager;

class Finish : public eng::ComponentOf<Finish, ResultPage> {
 public:
  // The page's buttons, by their names in the layout (the failure button by
  // its path below the page).
  static constexpr const char* kSpecialLevelBtn = "speciallevelbtn";
  static constexpr const char* kIqVideoBtn = "+IQ 30% video";
  static constexpr const char* kNoThanksBtn = "nothanksbtn";
  static constexpr const char* kNextLevelBtn = "nextlevelbtn";
  static constexpr const char* kNextLevelBonus = "nextlevelbonus";
  static constexpr const char* kFailButton = "fali content/fail button";

  static constexpr const char* kProgressKey = "curr_progress";
  static constexpr const char* kTitleIndexKey = "currTitleIndex";
  static constexpr int kNormalIq = 5;
  static constexpr int kSpecialIq = 30;
  static constexpr int kVideoIq = 30;
  static constexpr int kLevelUpAt = 100;
  static constexpr float kRevealDelay = 0.8f;
  static constexpr float kNoThanksDelay = 3.0f;
  static constexpr float kGrowSeconds = 0.4f;
  static constexpr float kBarDelay = 0.5f;
  static constexpr float kBarSeconds = 0.5f;
  static constexpr float kCountUpDelay = 0.3f;
  static constexpr float kCountUpStep = 0.03f;

  // Authored in the page's layout.
  eng::Weak<eng::UiSlider> progress;
  eng::Weak<eng::SceneObject> successContent;
  eng::Weak<eng::SceneObject> failContent;
  eng::Weak<eng::UiText> progressDesp;
  eng::Weak<eng::UiText> tileName;
  eng::Weak<eng::UiImage> tileIcon;
  std::vector<std::string> allTitles;
  std::vector<eng::Sprite> allTitleIcons;

  // Run time: the pending reveal of the no-thanks button, and the count-up
  // now writing the percentage label. Empty when there is none.
  eng::Sequence noThanksWait;
  eng::RoutineHandle fillNumberCor;

  // The result page the game controller opens, when it is this page; null
  // when the controller has none or another kind.
  static Finish* of(const GameManager& game);

  Finish() = default;
  // A copy starts without the run-time handles of the original.
  Finish(const Finish& other);

  // Opens the page for the level just ended; currLvId is the level number
  // the player sees.
  void Show(bool passed, int currLvId, bool isSpecial) override;
  void Hide() override;
  // Click handlers; the no-thanks button gets NoThanks from Show itself.
  void NoThanks();
  void OnSpecialLevelClick();
  void On30IQClick();

  // The persistent values, clamped on every write: the progress to 0..100,
  // the title index to the titles there are.
  int currIqProgress() const;
  void setCurrIqProgress(int value);
  int currTitleIndex() const;
  void setCurrTitleIndex(int value);

  void remapReferences(const eng::CloneMap& map) override;

 private:
  void addProgress(int iq);
  // The bar's drop to the new title's progress, already stored.
  void levelUp();
  eng::Routine fillNumberTo(int currNum, int endNumber, eng::Weak<eng::UiText> numberLoader);
  void startCountUp(int from, int to);
  void stopCountUp();
  bool countingUp() const;
  void showTitle();
  void setLabel(int percent);
  void finishBarTweens();
  void tweenBar(float to, float delay, std::function<void()> done);

  // Grows obj in from zero scale after the reveal delay; before runs when
  // the delay is over (to show it), after once it is full size.
  void growInLater(eng::SceneObject& obj, std::function<void()> before, std::function<void()> after);
  void scheduleNoThanks();
  void revealNoThanks();
  void showNextLevelButtonLater();
  // A reward button's click: the rewarded video for name when one is ready,
  // then closed with whether its reward was earned; the click is logged
  // either way.
  void offerReward(std::string_view name, void (Finish::*closed)(bool));
  void onIqVideoClosed(bool result);
  void onSpecialVideoClosed(bool result);
  eng::SceneObject* element(std::string_view name) const;
  void setAnimation(eng::SceneObject* obj, bool on) const;

  // Engine services the page cannot be without.
  eng::Tweens& tweens() const;
  eng::Routines& routines() const;
  eng::KeyValueStore& store() const;
  void warn(std::string_view text) const;
};

}  // namespace glyph
