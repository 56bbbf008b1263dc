/*
 * Runs the game around its levels: picks the current one, starts it, scores and logs its outcome,
 * and moves on. Progress, score and switches live in the key-value store and are read back at each
 * use, so no member holds a second copy that could go stale. A change of level releases the old
 * one, stores the new index, then calls GoToLevel. Two delays run beside this: a countdown routine
 * that offers the hint button, and finishWait_, which opens the result page and is killed when the
 * level is left.
 */
#include "core/game_manager.h"

#include "ads/vantad_manager.h"
#include "analytics/statistics_controller.h"
#include "analytics/support_mail.h"
#include "core/game_constant.h"
#include "core/game_pages.h"
#include "core/level.h"
#include "core/level_index.h"
#include "core/rating_link.h"
#include "core/saturating.h"
#include "platform/audio/sound_manager.h"
#include "platform/base/log.h"
#include "platform/gfx/line_strip.h"
#include "platform/gfx/particle_burst.h"
#include "platform/os/os_services.h"
#include "platform/resources/reference_remap.h"
#include "platform/review/review_prompt.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/services.h"
#include "platform/store/key_value_store.h"
#include "platform/store/settings.h"
#include "platform/time/clock.h"
#include "platform/time/wait.h"
#include "platform/tween/tweens.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace glyph {
namespace {

constexpr std::string_view kPlaylist = "bgm";
constexpr std::string_view kQueryGameType = "glyphcrown";
constexpr std::string_view kMutePosition = "mute";
// The result page waits 1 s after a win and 0.5 s after a loss; both waits run in finishWait_.
constexpr float kFinishDelaySuccess = 1.0f;
constexpr float kFinishDelayError = 0.5f;
constexpr int kStarsOnSuccess = 5;

std::string levelLabel(int shown) { return "LEVEL " + std::to_string(shown); }

}  // namespace

// The first manager constructed becomes Instance and later ones leave it alone. When that one
// goes, Instance turns null; a manager already alive does not take over.
GameManager::GameManager() {
  if (!Instance) Instance = this;
}

// A copy keeps the authored references; a template's copy is remapped later.
GameManager::GameManager(const GameManager& other)
    : ComponentOf(other),
      allNormalLevels(other.allNormalLevels),
      allSpecialLevels(other.allSpecialLevels),
      finishPage(other.finishPage),
      fingerPreg(other.fingerPreg),
      hintBtn(other.hintBtn),
      HintBtn(other.HintBtn),
      scoreDesp(other.scoreDesp),
      currLevelDesp(other.currLevelDesp),
      linePref(other.linePref),
      Fields(other.Fields),
      finishEff(other.finishEff),
      settingPage(other.settingPage),
      CrossContainer(other.CrossContainer),
      ratingPrompt(other.ratingPrompt) {
  // Members missing from the list above, such as finishWait_ and hintUseTime, are not copied, so a
  // copy never shares the source's pending result page.
  if (!Instance) Instance = this;
}

GameManager::~GameManager() {
  if (Instance == this) Instance = nullptr;
}

void GameManager::remapReferences(const eng::CloneMap& map) {
  eng::remapFields(map, allNormalLevels, allSpecialLevels, finishPage, fingerPreg, hintBtn, HintBtn, scoreDesp,
                   currLevelDesp, linePref, Fields, finishEff, settingPage, CrossContainer, ratingPrompt);
}

// --- life cycle ---

void GameManager::awake() {
  seedFromWorld(rng_, services());
  // The authored offset is the button's resting place, so it must be read before ShowHint first
  // moves the rect. Read later, it could catch the button in mid-slide.
  if (hintBtn) {
    const eng::Vec3 p = hintBtn->anchorOffset();
    hitOrigPos = {p.x, p.y, 0};
  }
}

void GameManager::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

void GameManager::start() {
  if (music()) {
    if (auto* sound = services().find<eng::SoundManager>()) sound->playPlaylist(kPlaylist);
  }
  restartCountdown();
  enterTimeStamp = now();
  initLevel(currentLevel());
  if (scoreDesp) scoreDesp->setText(std::to_string(score()));
  if (currLevelDesp) currLevelDesp->setText(levelLabel(LevelId_show()));
  logEvent(GameConstant::GameStart, {{"stage", LevelId_show()}});
}

// --- persisted properties ---

bool GameManager::music() const { return store().getInt(kMusicKey, 1) == 1; }

// The choice is stored before the sound manager is looked up, so it is kept even when there is
// none to start or stop.
void GameManager::setMusic(bool on) {
  store().setInt(kMusicKey, on ? 1 : 0);
  auto* sound = world() ? services().find<eng::SoundManager>() : nullptr;
  if (!sound) return;
  if (on)
    sound->playPlaylist(kPlaylist);
  else
    sound->stopAllPlaylists();
}

bool GameManager::vibrate() const { return store().getInt(kVibrateKey, 1) == 1; }

void GameManager::setVibrate(bool on) { store().setInt(kVibrateKey, on ? 1 : 0); }

// The number shown to the player starts at 1 and is kept apart from the list indices, which start
// at 0 and may wrap.
int GameManager::LevelId_show() const { return store().getInt(kLevelIdShowKey, 1); }

void GameManager::setLevelId_show(int value) {
  store().setInt(kLevelIdShowKey, value);
  if (currLevelDesp) currLevelDesp->setText(levelLabel(value));
}

int GameManager::score() const { return store().getInt(kScoreKey, 0); }

void GameManager::setScore(int value) {
  store().setInt(kScoreKey, value);
  if (scoreDesp) scoreDesp->setText(std::to_string(value));
}

int GameManager::normalLevelId() const { return store().getInt(kNormalLevelIdKey, 0); }

// Also makes the normal list the current one. The stored index may differ from the value passed,
// since wrapLevelIndex fits it to the list, so read it back with normalLevelId() as OnNextNormal
// does.
void GameManager::setNormalLevelId(int value) {
  value = wrapLevelIndex(value, static_cast<int>(allNormalLevels.size()), rng_);
  store().setInt(kNormalLevelIdKey, value);
  store().setInt(kCurrIsNormalKey, 1);
}

// Until a special level has been stored the index is -1, so that the first step forward lands on
// 0.
int GameManager::specialLevelId() const { return store().getInt(kSpecialLevelIdKey, -1); }

void GameManager::setSpecialLevelId(int value) {
  value = wrapLevelIndex(value, static_cast<int>(allSpecialLevels.size()), rng_);
  store().setInt(kSpecialLevelIdKey, value);
  store().setInt(kCurrIsNormalKey, 0);
}

bool GameManager::currIsNormal() const { return store().getInt(kCurrIsNormalKey, 1) == 1; }

// Null when the current list is empty, which is why callers check the result. The stored index may
// come from a run with a longer list, so it is clamped before use.
Level* GameManager::currentLevel() const {
  const auto& list = currIsNormal() ? allNormalLevels : allSpecialLevels;
  if (list.empty()) return nullptr;
  const int stored = currIsNormal() ? normalLevelId() : specialLevelId();
  return list[static_cast<std::size_t>(clampLevelIndex(stored, static_cast<int>(list.size())))];
}

// --- hint button ---

eng::Routine GameManager::countDown5Seconds() {
  const eng::Clock& clock = services().get<eng::Clock>();
  float elapsed = 0;
  while (elapsed < kHintDelaySeconds) {
    elapsed += clock.deltaTime();
    co_await eng::nextFrame();
  }
  ShowHint();
}

// Stops the earlier countdown first, so that two never run side by side and each call ShowHint.
void GameManager::restartCountdown() {
  auto& routines = services().get<eng::Routines>();
  if (countDownCor) routines.stop(countDownCor);
  countDownCor = routines.start(*this, countDown5Seconds());
}

void GameManager::ShowHint() {
  auto& tweens = services().get<eng::Tweens>();
  // An earlier slide must end first, or it would go on writing the offset that is set below.
  if (hintBtn) tweens.complete(hintBtn->object(), false);
  // With no rewarded video ready the button stays as it is and the wait begins again, so readiness
  // is asked anew after each countdown.
  if (!isRewardAdReady(kMutePosition, false)) {
    restartCountdown();
    return;
  }
  if (!hintBtn) return;
  // Jumps aside by kHintSlideDistance along x, then slides back to the resting offset. The object
  // is switched on after the jump, so it does not appear at rest first.
  hintBtn->setAnchorOffset(hitOrigPos + eng::Vec3{kHintSlideDistance, 0, 0});
  if (HintBtn) HintBtn->setActive(true);
  eng::UiRect* rect = hintBtn;
  const eng::Vec3 rest = hitOrigPos;
  tweens
      .to<eng::Vec3>(*rect, eng::property(*rect, &eng::UiRect::anchorOffset, &eng::UiRect::setAnchorOffset), rest,
                     kHintSlideSeconds)
      .ease(eng::Ease::OutQuart)
      .onComplete([rect, rest] { rect->setAnchorOffset(rest); });
}

void GameManager::HidHint() {
  if (hintBtn) services().get<eng::Tweens>().complete(hintBtn->object(), true);
  if (HintBtn) HintBtn->setActive(false);
}

// The second argument is ignored. Without an ad manager the answer is false, and the hint button
// is not offered.
bool GameManager::isRewardAdReady(std::string_view pos, bool) {
  VANTADManager* ads = VANTADManager::Instance;
  return ads && ads->IsRewardReady(pos, kQueryGameType);
}

// --- level outcomes ---

void GameManager::OnSuccess(bool isSpecial) {
  if (music()) play("success");
  setScore(saturatingAdd(score(), kScorePerSuccess));
  if (finishEff) finishEff->play(true);
  // A wait left from an earlier outcome is dropped, so one page opens and not two.
  finishWait_.kill();
  finishWait_ =
      services().get<eng::Tweens>().sequence(*this).appendInterval(kFinishDelaySuccess).onComplete([this, isSpecial] {
        // The level number is read when the wait ends, not when the level is solved.
        if (finishPage) finishPage->Show(true, LevelId_show(), isSpecial);
      });
  requestRating();
  HidHint();
  logEvent(GameConstant::GameFinish, {{"stage", LevelId_show()},
                                      {"time", now() - enterTimeStamp},
                                      {"result", "success"},
                                      {"star_numbers", kStarsOnSuccess}});
}

// Unlike a success, a loss changes no score and asks for no rating.
void GameManager::OnError() {
  if (music()) play("fail");
  finishWait_.kill();
  finishWait_ = services().get<eng::Tweens>().sequence(*this).appendInterval(kFinishDelayError).onComplete([this] {
    if (finishPage) finishPage->Show(false, LevelId_show(), false);
  });
  log().info("sorry, you lose");
  logEvent(GameConstant::GameFinish,
           {{"stage", LevelId_show()}, {"time", now() - enterTimeStamp}, {"result", "fail"}, {"star_numbers", 0}});
}

// --- moving between levels ---

void GameManager::GoToLevel(int levelId, bool isSpecial) {
  if (VANTADManager* ads = VANTADManager::Instance) ads->HideCrossPromo();
  // A request still waiting for the result card must not open over the next level.
  if (ratingPrompt) ratingPrompt->cancelPending();
  // Nor may the result page of the level being left.
  finishWait_.kill();
  // Hint uses and elapsed time are counted per visit, so a restart begins both again.
  hintUseTime = 0;
  enterTimeStamp = now();
  const auto& list = isSpecial ? allSpecialLevels : allNormalLevels;
  levelId = clampLevelIndex(levelId, static_cast<int>(list.size()));
  // With an empty list initLevel gets null and only logs a warning; the steps below still run.
  initLevel(list.empty() ? nullptr : list[static_cast<std::size_t>(levelId)]);
  if (finishPage) finishPage->Hide();
  logEvent(GameConstant::GameStart, {{"stage", levelId}});
}

void GameManager::OnNextNormal() {
  restartCountdown();
  setLevelId_show(saturatingAdd(LevelId_show(), 1));
  // Release comes before the index is stored, because setNormalLevelId changes what currentLevel()
  // names. From index 3, level 3 is released, then 4 is stored and started if the list is long
  // enough. After a special level, it is that one which is released.
  if (Level* level = currentLevel()) level->ReleaseGame();
  setNormalLevelId(saturatingAdd(normalLevelId(), 1));
  GoToLevel(normalLevelId(), false);
}

void GameManager::OnNextSpecial() {
  restartCountdown();
  setLevelId_show(saturatingAdd(LevelId_show(), 1));
  // Before the first special level the special index is -1 and names none.
  if (currIsNormal() || specialLevelId() >= 0)
    if (Level* level = currentLevel()) level->ReleaseGame();
  // From the initial -1 this asks for index 0. It also switches the current list to the special
  // one, so it must follow the release.
  setSpecialLevelId(saturatingAdd(specialLevelId(), 1));
  GoToLevel(specialLevelId(), true);
}

// Releases and starts the same level again; the stored index, the list and the shown number stay
// as they are.
void GameManager::OnRestartClick() {
  restartCountdown();
  if (Level* level = currentLevel()) level->ReleaseGame();
  const bool normal = currIsNormal();
  GoToLevel(normal ? normalLevelId() : specialLevelId(), !normal);
}

// --- store rating ---

void GameManager::requestRating() {
  // Nothing is asked before the shown number reaches kFirstRatedLevel, or while the prompt itself
  // declines.
  if (!ratingPrompt || LevelId_show() < kFirstRatedLevel || !ratingPrompt->mayRequestNow()) return;
  ratingPrompt->request([this](eng::ReviewAnswer action) { RatingCallBack(action); });
}

// Rate, Feedback and Refuse each end the requests for good, even if no link or mail could be
// opened. Postpone returns early and leaves later requests possible.
void GameManager::RatingCallBack(eng::ReviewAnswer action) {
  eng::OsServices* os = world() ? services().find<eng::OsServices>() : nullptr;
  const eng::Settings* settings = world() ? &services().get<eng::Settings>() : nullptr;
  switch (action) {
    case eng::ReviewAnswer::Rate: {
      if (os && settings) {
        const std::string link =
            ratingLink(os->platform(), settings->getString(kIosStoreIdKey), os->packageIdentifier());
        if (!link.empty() && !os->openUrl(link)) log().warning("GameManager: the system did not take the link " + link);
      }
      break;
    }
    case eng::ReviewAnswer::Feedback:
      if (os) {
        const std::string address = settings ? settings->getString(kSupportEmailKey) : std::string();
        SupportMail(*os, log(), services().find<eng::AnalyticsService>()).Send(address);
      }
      break;
    case eng::ReviewAnswer::Refuse:
      break;
    case eng::ReviewAnswer::Postpone:
      return;
  }
  if (ratingPrompt) ratingPrompt->disableRequests();
}

// --- buttons ---

void GameManager::OnHintClick() {
  if (Level* level = currentLevel()) level->OnHint();
  // Counted before logging, so the first click of a visit reports times as 1.
  ++hintUseTime;
  logEvent(GameConstant::VideoClick, {{"name", GameConstant::Hint}, {"stage", LevelId_show()}, {"times", hintUseTime}});
}

void GameManager::OnSettingsClick() {
  if (settingPage)
    settingPage->Show();
  else
    log().warning("GameManager: no settingPage to open");
}

void GameManager::ShowCross() {
  VANTADManager* ads = VANTADManager::Instance;
  if (ads && CrossContainer) ads->ShowCrossPromo(*CrossContainer, "game_finish", "default");
}

// --- helpers ---

void GameManager::initLevel(Level* level) {
  if (!level) {
    log().warning("GameManager: no level to start");
    return;
  }
  level->Init(Fields, linePref, fingerPreg);
}

// A missing event log costs a warning, not the game's flow.
void GameManager::logEvent(std::string_view eventId, const EventParams& params) {
  if (StatisticsController* stats = StatisticsController::Instance())
    stats->LogEventWithParam(eventId, params);
  else
    log().warning("GameManager: no event log for " + std::string(eventId));
}

// Does not look at the music switch itself; OnSuccess and OnError check music() before calling.
void GameManager::play(std::string_view sound) {
  if (auto* s = services().find<eng::SoundManager>()) s->play(sound, 1.0f);
}

// Real time since startup, used for the logged durations; the hint countdown sums frame times
// instead.
float GameManager::now() const { return static_cast<float>(services().get<eng::Clock>().realTimeSinceStartup()); }

// Fetched with get and used unchecked, unlike the sound manager, which is looked up with find and
// may be absent.
eng::KeyValueStore& GameManager::store() const { return services().get<eng::KeyValueStore>(); }

eng::Log& GameManager::log() const { return services().get<eng::Log>(); }

}  // namespace glyph
