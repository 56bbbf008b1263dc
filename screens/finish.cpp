/*
 * Runs the result page from the stored IQ progress and title index. Show() hides the children of
 * the success content, reveals the layout for the outcome and level, sets the title and then
 * starts the IQ gain. addProgress() writes the new values to the store first; the bar's tween and
 * the label's count-up then catch up separately, and levelUp() restarts both when the bar is full.
 * Reward clicks pass through offerReward(), whose callback adds IQ or moves on to the next level.
 * Old tweens and counts must be ended before new ones start, because they write the same bar and
 * label.
 */
#include "screens/finish.h"

#include <algorithm>
#include <string>
#include <utility>

#include "ads/vantad_manager.h"
#include "analytics/statistics_controller.h"
#include "core/game_constant.h"
#include "core/game_manager.h"
#include "platform/base/log.h"
#include "platform/resources/reference_remap.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/store/key_value_store.h"
#include "platform/time/clock.h"
#include "platform/tween/tweens.h"
#include "platform/ui/animated_switch.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"  // before the slider, whose header needs it
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"

namespace glyph {
namespace {

constexpr const char* kRightLogo = "right logo";
constexpr const char* kSpecialLevelIcon = "special level icon";
// The game type the result page's videos are shown under.
constexpr const char* kVideoGameType = "glyphquiz";
// The silent readiness query the buttons make before showing a video.
constexpr const char* kSilentPosition = "mute";

constexpr eng::Vec3 kZeroScale{0, 0, 0};

// Pairs the slider's getter and setter so that a tween can drive its value.
eng::Property<float> valueOf(eng::UiSlider& slider) {
  return eng::property(slider, &eng::UiSlider::value, &eng::UiSlider::setValue);
}

}  // namespace

Finish* Finish::of(const GameManager& game) { return dynamic_cast<Finish*>(game.finishPage); }

// Copies the authored fields one by one, so a new one must be added here too. noThanksWait and
// fillNumberCor are left empty, because a copy holding them could stop the original's reveal or
// count.
Finish::Finish(const Finish& other)
    : ComponentOf(other),
      progress(other.progress),
      successContent(other.successContent),
      failContent(other.failContent),
      progressDesp(other.progressDesp),
      tileName(other.tileName),
      tileIcon(other.tileIcon),
      allTitles(other.allTitles),
      allTitleIcons(other.allTitleIcons) {}

// Redirects the references to the clone's own objects; a reference field left out of this list
// would not be remapped. The titles and sprites are plain data and need no remapping.
void Finish::remapReferences(const eng::CloneMap& map) {
  eng::remapFields(map, progress, successContent, failContent, progressDesp, tileName, tileIcon);
}

// --- services ---

eng::Tweens& Finish::tweens() const { return services().get<eng::Tweens>(); }
eng::Routines& Finish::routines() const { return services().get<eng::Routines>(); }
eng::KeyValueStore& Finish::store() const { return services().get<eng::KeyValueStore>(); }
void Finish::warn(std::string_view text) const { services().get<eng::Log>().warning("Finish: " + std::string(text)); }

// --- persistent values ---

int Finish::currIqProgress() const { return store().getInt(kProgressKey, 0); }

void Finish::setCurrIqProgress(int value) { store().setInt(kProgressKey, std::clamp(value, 0, kLevelUpAt)); }

int Finish::currTitleIndex() const { return store().getInt(kTitleIndexKey, 0); }

void Finish::setCurrTitleIndex(int value) {
  // With no titles at all the only index is 0.
  const int last = std::max(0, static_cast<int>(allTitleIcons.size()) - 1);
  // At the last title a further level-up writes the same index again, while the progress still
  // starts over.
  store().setInt(kTitleIndexKey, std::clamp(value, 0, last));
}

// --- opening and closing ---

void Finish::Show(bool passed, int currLvId, bool isSpecial) {
  eng::SceneObject* content = successContent.get();
  // The page is reused, so whatever an earlier result revealed is hidden first, and each branch
  // below only has to show its own elements.
  if (content) content->forEachChild([](eng::SceneObject& child) { child.setActive(false); });
  GameManager* game = GameManager::Instance;

  // The order of the tests decides where the level rules overlap. Level 15 gets the bonus although
  // it also divides by 3; level 30 gets the special level if its video is ready, otherwise the IQ
  // video if that one is. Level 10 without a video, like level 7, gets the plain next-level
  // button.
  if (!passed) {
    if (eng::SceneObject* failButton = object().find(kFailButton)) {
      tweens().complete(*failButton, false);
      // This button is never switched off here, so zero scale is what hides it until it grows in.
      failButton->setLocalScale(kZeroScale);
      growInLater(*failButton, {}, {});
    } else {
      warn(std::string("no \"") + kFailButton + "\" below the page");
    }
  } else if (currLvId % 10 == 5) {
    if (eng::SceneObject* logo = element(kRightLogo)) logo->setActive(true);
    if (eng::SceneObject* bonus = element(kNextLevelBonus)) {
      eng::Weak<eng::SceneObject> b = bonus->weak();
      growInLater(*bonus,
                  [b] {
                    if (eng::SceneObject* o = b.get()) {
                      o->setLocalScale(kZeroScale);
                      o->setActive(true);
                    }
                  },
                  {});
    }
  } else if (currLvId % 10 == 0 && game && game->isRewardAdReady(GameConstant::SpecialLevel, false)) {
    if (eng::SceneObject* icon = element(kSpecialLevelIcon)) icon->setActive(true);
    if (eng::SceneObject* btn = element(kSpecialLevelBtn)) {
      btn->setLocalScale(kZeroScale);
      // The idle animation is held off while the button grows; the last callback switches it on at
      // full size.
      setAnimation(btn, false);
      eng::Weak<eng::SceneObject> b = btn->weak();
      growInLater(
          *btn,
          [b] {
            if (eng::SceneObject* o = b.get()) o->setActive(true);
          },
          [this, b] { setAnimation(b.get(), true); });
    }
    scheduleNoThanks();
  } else if (currLvId % 3 == 0 && game && game->isRewardAdReady(GameConstant::IqBoost, false)) {
    if (eng::SceneObject* logo = element(kRightLogo)) logo->setActive(true);
    if (eng::SceneObject* btn = element(kIqVideoBtn)) {
      eng::Weak<eng::SceneObject> b = btn->weak();
      growInLater(
          *btn,
          [this, b] {
            eng::SceneObject* o = b.get();
            if (!o) return;
            o->setLocalScale(kZeroScale);
            setAnimation(o, false);
            o->setActive(true);
          },
          [this, b] { setAnimation(b.get(), true); });
    }
    scheduleNoThanks();
  } else {
    if (eng::SceneObject* logo = element(kRightLogo)) logo->setActive(true);
    showNextLevelButtonLater();
  }

  if (content) content->setActive(passed);
  if (eng::SceneObject* fail = failContent.get()) fail->setActive(!passed);
  object().setActive(true);
  // Must come before addProgress(), which may already store the next title: the old one stays
  // visible until levelUp() shows the new one.
  showTitle();
  if (passed) {
    addProgress(isSpecial ? kSpecialIq : kNormalIq);
  } else {
    // A failure adds nothing, but the bar and its label, shared with the
    // success layout, would otherwise show what they held before (their
    // authored 0% right after start-up).
    finishBarTweens();
    stopCountUp();
    const int stored = currIqProgress();
    if (eng::UiSlider* bar = progress.get()) bar->setValue(static_cast<float>(stored) / 100.0f);
    setLabel(stored);
  }
  if (game) game->ShowCross();
}

void Finish::Hide() { object().setActive(false); }

// --- buttons ---

void Finish::NoThanks() {
  if (GameManager* game = GameManager::Instance) game->OnNextNormal();
}

void Finish::OnSpecialLevelClick() { offerReward(GameConstant::SpecialLevel, &Finish::onSpecialVideoClosed); }

// Both outcomes lead on to a level; only an earned reward makes it the special one.
void Finish::onSpecialVideoClosed(bool result) {
  GameManager* game = GameManager::Instance;
  if (!game) return;
  if (result)
    game->OnNextSpecial();
  else
    game->OnNextNormal();
}

void Finish::On30IQClick() { offerReward(GameConstant::IqBoost, &Finish::onIqVideoClosed); }

// Readiness is asked under the silent position, while the video and the logged click carry name.
// The member pointer picks the handler for the result, and the weak handle drops that result if
// the page is gone when the video closes.
void Finish::offerReward(std::string_view name, void (Finish::*closed)(bool)) {
  GameManager* game = GameManager::Instance;
  if (game && game->isRewardAdReady(kSilentPosition, true)) {
    if (VANTADManager* ads = VANTADManager::Instance) {
      eng::Weak<Finish> self = weakAs<Finish>();
      ads->ShowReward(
          name,
          [self, closed](bool result) {
            if (Finish* page = self.get()) (page->*closed)(result);
          },
          kVideoGameType);
    }
  }
  if (StatisticsController* events = StatisticsController::Instance())
    events->LogEventWithParam(GameConstant::VideoClick, {{"name", name}});
}

// Earned or not, the offer is over: both choices are hidden and the next-level button takes their
// place. Only an earned reward adds the 30 IQ.
void Finish::onIqVideoClosed(bool result) {
  if (result) addProgress(kVideoIq);
  if (eng::SceneObject* btn = element(kIqVideoBtn)) btn->setActive(false);
  // The video may close before the three-second wait is over; the pending reveal would then bring
  // the no-thanks button back beside the next-level button.
  noThanksWait.kill();
  noThanksWait = {};
  if (eng::SceneObject* btn = element(kNoThanksBtn)) btn->setActive(false);
  showNextLevelButtonLater();
}

// --- layout helpers ---

eng::SceneObject* Finish::element(std::string_view name) const {
  eng::SceneObject* content = successContent.get();
  eng::SceneObject* found = content ? content->findChild(name) : nullptr;
  if (!found) warn("no \"" + std::string(name) + "\" in the success content");
  return found;
}

void Finish::setAnimation(eng::SceneObject* obj, bool on) const {
  if (!obj) return;
  if (eng::AnimatedSwitch* idle = obj->get<eng::AnimatedSwitch>()) idle->setEnabled(on);
}

// The steps run in sequence: 0.8 s of waiting, before, 0.4 s of growing, after, so obj is full
// size at 1.2 s. It must be at zero scale by the time the growth begins, set either by the caller
// or in before.
void Finish::growInLater(eng::SceneObject& obj, std::function<void()> before, std::function<void()> after) {
  eng::Tweens& t = tweens();
  eng::Sequence seq = t.sequence(obj);
  seq.appendInterval(kRevealDelay);
  if (before) seq.appendCallback(std::move(before));
  seq.append(t.scale(obj, eng::Vec3::one(), kGrowSeconds));
  if (after) seq.appendCallback(std::move(after));
}

void Finish::showNextLevelButtonLater() {
  eng::SceneObject* btn = element(kNextLevelBtn);
  if (!btn) return;
  btn->setLocalScale(kZeroScale);
  eng::Weak<eng::SceneObject> b = btn->weak();
  growInLater(*btn,
              [b] {
                if (eng::SceneObject* o = b.get()) o->setActive(true);
              },
              {});
}

// Replaces a wait left from an earlier showing, so only one reveal is pending. The button appears
// at 3 s, 1.8 s after the video button has reached full size.
void Finish::scheduleNoThanks() {
  noThanksWait.kill();
  noThanksWait = {};
  eng::Weak<Finish> self = weakAs<Finish>();
  noThanksWait = tweens().sequence(*this);
  noThanksWait.appendInterval(kNoThanksDelay).appendCallback([self] {
    if (Finish* page = self.get()) page->revealNoThanks();
  });
}

void Finish::revealNoThanks() {
  // This runs from the sequence's own callback, so the handle is spent and is cleared to mean that
  // nothing is pending.
  noThanksWait = {};
  eng::SceneObject* btn = element(kNoThanksBtn);
  if (!btn) return;
  btn->setActive(true);
  eng::UiButton* button = btn->get<eng::UiButton>();
  if (!button) {
    warn(std::string("\"") + kNoThanksBtn + "\" has no button");
    return;
  }
  // Each reveal adds a listener; without clearing the old ones, a later click would call
  // NoThanks() once for every earlier reveal.
  button->removeAllListeners();
  eng::Weak<Finish> self = weakAs<Finish>();
  button->addListener([self] {
    if (Finish* page = self.get()) page->NoThanks();
  });
}

// Titles and icons are checked separately because the two lists may differ in length; an index
// outside one leaves that element as it was.
void Finish::showTitle() {
  const int index = currTitleIndex();
  if (eng::UiImage* icon = tileIcon.get()) {
    if (index >= 0 && index < static_cast<int>(allTitleIcons.size()))
      icon->setSprite(allTitleIcons[static_cast<std::size_t>(index)]);
  }
  if (eng::UiText* name = tileName.get()) {
    if (index >= 0 && index < static_cast<int>(allTitles.size()))
      name->setText(allTitles[static_cast<std::size_t>(index)]);
  }
}

// --- IQ progress ---

void Finish::setLabel(int percent) {
  if (eng::UiText* label = progressDesp.get()) label->setText(std::to_string(percent) + "%");
}

// Ends the bar's tweens without their completion callbacks, so an old one cannot trigger levelUp()
// or rewrite the label. Callers set the bar's value afterwards, so where the tween left it does
// not matter.
void Finish::finishBarTweens() {
  if (eng::UiSlider* bar = progress.get()) tweens().complete(bar->object(), false);
}

void Finish::tweenBar(float to, float delay, std::function<void()> done) {
  eng::UiSlider* bar = progress.get();
  if (!bar) {
    // No bar to animate: the values still move on as if it had.
    if (done) done();
    return;
  }
  eng::Tween tween = tweens().to<float>(*bar, valueOf(*bar), to, kBarSeconds).delay(delay);
  if (done) tween.onComplete(std::move(done));
}

// Adds iq and animates the change. From 40, +5 stores 45 and moves the bar to 0.45. From 90, +30
// reaches 120: the next title and 20 are stored, the label counts 90 to 100, and levelUp() then
// counts 0 to 20. Reaching exactly 100 also levels up and stores 0.
void Finish::addProgress(int iq) {
  // Read from the store rather than the bar, which may still be moving from the previous gain when
  // the video's 30 are added.
  const int start = currIqProgress();
  finishBarTweens();
  if (eng::UiSlider* bar = progress.get()) bar->setValue(static_cast<float>(start) / 100.0f);
  setLabel(start);
  stopCountUp();

  eng::Weak<Finish> self = weakAs<Finish>();
  if (start + iq >= kLevelUpAt) {
    // Stored now, not when the bar is full: a game closed during the
    // animation keeps the level's IQ. The title goes first, so one closed
    // between the two writes is ahead of the player, never behind.
    setCurrTitleIndex(currTitleIndex() + 1);
    setCurrIqProgress(start + iq - kLevelUpAt);
    startCountUp(start, kLevelUpAt);
    // Only the tween to a full bar: a second one, to the old value that is
    // still stored, would hold the bar still over the same half second
    // (played after it, it wins every frame) while the label counts to 100,
    // and the level-up step cuts it short unfinished anyway.
    tweenBar(1.0f, kBarDelay, [self] {
      if (Finish* page = self.get()) page->levelUp();
    });
    return;
  }
  startCountUp(start, start + iq);
  setCurrIqProgress(start + iq);
  tweenBar(static_cast<float>(currIqProgress()) / 100.0f, kBarDelay, [self] {
    // A count-up still running ends on the stored value itself (a +30 count
    // outlasts the bar); written now, the label would jump ahead of it and
    // then drop back.
    Finish* page = self.get();
    if (page && !page->countingUp()) page->setLabel(page->currIqProgress());
  });
}

// Only the display changes here, since addProgress() has stored the title and the remainder
// already.
void Finish::levelUp() {
  finishBarTweens();
  const int now = currIqProgress();
  if (eng::UiSlider* bar = progress.get()) bar->setValue(0);
  tweenBar(static_cast<float>(now) / 100.0f, 0, {});
  // The old count can outlast the bar: from 70 it needs at least 0.3 + 30 x 0.03 = 1.2 s, and the
  // bar is full after 1 s. Left running, it would write the label in turn with the new count.
  stopCountUp();
  startCountUp(0, now);
  showTitle();
}

// Call stopCountUp() first: the old handle is overwritten here, and a count still running under it
// could no longer be stopped.
void Finish::startCountUp(int from, int to) {
  fillNumberCor = routines().start(*this, fillNumberTo(from, to, progressDesp));
}

// A count that ends by itself leaves its handle set, so the scheduler has to be asked as well.
bool Finish::countingUp() const { return fillNumberCor && routines().running(fillNumberCor); }

void Finish::stopCountUp() {
  if (!fillNumberCor) return;
  routines().stop(fillNumberCor);
  fillNumberCor = {};
}

// Waits, then writes one number per step: 40 to 45 makes six writes with five pauses of 0.03 s.
// The label is looked up again for each write, and the count ends quietly if it is gone.
eng::Routine Finish::fillNumberTo(int currNum, int endNumber, eng::Weak<eng::UiText> numberLoader) {
  const eng::Clock& clock = services().get<eng::Clock>();
  float waited = 0;
  do {
    co_await eng::nextFrame();
    waited += clock.deltaTime();
  } while (waited < kCountUpDelay);

  for (int n = currNum;; ++n) {
    eng::UiText* label = numberLoader.get();
    if (!label) co_return;
    label->setText(std::to_string(n) + "%");
    // >= rather than ==: a start past the end would otherwise count for ever.
    if (n >= endNumber) {
      eng::Tweens& t = tweens();
      eng::SceneObject& o = label->object();
      // A wobble of half a second marks the end and returns the label to upright.
      t.sequence(o).append(t.rotate(o, 10, 0.2f)).append(t.rotate(o, -10, 0.2f)).append(t.rotate(o, 0, 0.1f));
      co_return;
    }
    co_await eng::waitSeconds(kCountUpStep);
  }
}

}  // namespace glyph
