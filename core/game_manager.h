// The game controller of the game scene: keeps the player's progress and
// settings in the store, decides which level is current, starts and releases
// levels, counts the score and the shown level number, reacts to a level's
// success or error with the result page, slides the hint button in when a
// hint video is ready, and reports gameplay events. There is one, reached
// through Instance().
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analytics/event_params.h"
#include "core/game_rng.h"
#include "platform/base/vec.h"
#include "platform/review/review_answer.h"
#include "platform/scene/component.h"
#include "platform/time/routine.h"
#include "platform/time/routines.h"
#include "platform/tween/tween.h"

namespace eng {
class KeyValueStore;
class LineStrip;
class Log;
class ParticleBurst;
class ReviewPrompt;
class SceneObject;
class UiRect;
class UiText;
}  // namespace eng

namespace glyph {

class Level;
class ResultPage;
class SettingsPanel;

class GameManager : public eng::ComponentOf<GameManager> {
 public:
  // Keys of the player's progress and settings.
  static constexpr std::string_view kMusicKey = "glyph_music";
  static constexpr std::string_view kVibrateKey = "glyph_vibrate";
  static constexpr std::string_view kLevelIdShowKey = "glyph_show_levelId";
  static constexpr std::string_view kScoreKey = "glyph_game_score";
  static constexpr std::string_view kNormalLevelIdKey = "normal_levelid";
  static constexpr std::string_view kSpecialLevelIdKey = "special_levelid";
  static constexpr std::string_view kCurrIsNormalKey = "currIsNormal";

  static constexpr float kHintDelaySeconds = 5.0f;
  static constexpr float kHintSlideSeconds = 0.8f;
  static constexpr float kHintSlideDistance = 200.0f;
  static constexpr int kScorePerSuccess = 10;

  GameManager();
  GameManager(const GameManager& other);
  ~GameManager() override;

  // The first GameManager made; null again once it is destroyed.
  inline static GameManager* Instance = nullptr;

  // --- authored references (set in the scene; not owned) ---
  std::vector<Level*> allNormalLevels;   // in play order
  std::vector<Level*> allSpecialLevels;  // in play order
  ResultPage* finishPage = nullptr;
  eng::SceneObject* fingerPreg = nullptr;  // handed to every level's Init
  eng::UiRect* hintBtn = nullptr;          // slides in by its anchored position
  eng::SceneObject* HintBtn = nullptr;     // shown and hidden as the hint button
  eng::UiText* scoreDesp = nullptr;
  eng::UiText* currLevelDesp = nullptr;  // "LEVEL n"
  eng::LineStrip* linePref = nullptr;    // handed to every level's Init
  eng::SceneObject* Fields = nullptr;    // parent of all tile fields; handed to Init
  eng::ParticleBurst* finishEff = nullptr;
  SettingsPanel* settingPage = nullptr;
  eng::UiRect* CrossContainer = nullptr;      // where the result page's cross-promotion shows
  eng::ReviewPrompt* ratingPrompt = nullptr;  // the store-review prompt; none asks nothing

  // --- run-time state ---
  eng::Vec3 hitOrigPos;      // resting anchored position of hintBtn
  float enterTimeStamp = 0;  // real time since start-up at which the level began
  eng::RoutineHandle countDownCor;
  int hintUseTime = 0;  // hint presses in the current level

  // --- persisted properties: read from and written to the store on every access ---
  // Background music and the select, success and fail sounds.
  bool music() const;
  void setMusic(bool on);  // also starts or stops the "bgm" playlist
  bool vibrate() const;
  void setVibrate(bool on);
  // The level number the player sees; counts every level entered forward.
  int LevelId_show() const;
  void setLevelId_show(int value);  // also updates the "LEVEL n" label
  int score() const;
  void setScore(int value);  // also updates the score label
  // Index in allNormalLevels of the current or last normal level. Past the
  // end a random earlier level is stored; the current list becomes normal.
  int normalLevelId() const;
  void setNormalLevelId(int value);
  // The same for allSpecialLevels; -1 before the first special level.
  int specialLevelId() const;
  void setSpecialLevelId(int value);
  // Whether the current level comes from allNormalLevels.
  bool currIsNormal() const;
  // The level the stored progress designates, limited to its list; null when
  // that list is empty.
  Level* currentLevel() const;

  // --- operations ---
  // A level was solved: sound, score, effect, and the result page a second later.
  void OnSuccess(bool isSpecial);
  // A level was solved wrongly: sound and the result page in its failed state.
  void OnError();
  void OnNextNormal();
  void OnNextSpecial();
  void OnRestartClick();
  void OnHintClick();
  void OnSettingsClick();
  // Slides the hint button in if a hint video is ready, else asks again 5 s later.
  void ShowHint();
  // Lets a slide end at rest and hides the hint button.
  void HidHint();
  void ShowCross();
  // Whether the ad facade has a rewarded video for pos. playImmediately says
  // the caller will show it at once; it changes nothing here.
  bool isRewardAdReady(std::string_view pos, bool playImmediately);
  // Starts entry levelId (limited to the list) of the normal or special list.
  void GoToLevel(int levelId, bool isSpecial);
  // The player's answer to the store-review prompt: Rate opens the store's
  // review page, Feedback the support mail; both, and Refuse, stop further
  // requests for good. Postpone leaves them possible.
  void RatingCallBack(eng::ReviewAnswer action);

  // The settings key of the feedback mail's address.
  static constexpr std::string_view kSupportEmailKey = "support_email";
  static constexpr int kFirstRatedLevel = 3;

  void remapReferences(const eng::CloneMap& map) override;

 protected:
  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  // Counts 5 s of game time (which stands still under time scale 0), then
  // calls ShowHint.
  eng::Routine countDown5Seconds();
  void restartCountdown();
  void initLevel(Level* level);
  void requestRating();
  void logEvent(std::string_view eventId, const EventParams& params);
  void play(std::string_view sound);
  float now() const;
  eng::KeyValueStore& store() const;
  eng::Log& log() const;

  GameRng rng_{clockSeed()};
  // The delay before the result page of the level just ended opens; a new
  // level (a restart included) cancels it.
  eng::Sequence finishWait_;
};

}  // namespace glyph
