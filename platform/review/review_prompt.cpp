/*
 * Takes one request at a time from Idle through Pending to Showing and back. request() keeps the
 * handler and starts a delay, open() shows the dialog and records the ask, and the buttons, the
 * back key and dismiss() all end in answer(), which closes the dialog and calls the handler.
 * request() does not check the pacing; mayRequestNow() does that.
 */
#include "platform/review/review_prompt.h"

#include <chrono>
#include <string>

#include "platform/base/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/services.h"
#include "platform/store/key_value_store.h"
#include "platform/store/settings.h"
#include "platform/tween/tweens.h"
#include "platform/ui/ui_button.h"

namespace eng {

// A copy is a fresh prompt with the same look; what is pending stays behind.
ReviewPrompt::ReviewPrompt(const ReviewPrompt& other)
    : ComponentOf(other), openDelay(other.openDelay), popSeconds(other.popSeconds), dayClock_(other.dayClock_) {}

ReviewPrompt::~ReviewPrompt() = default;

int ReviewPrompt::systemDay() {
  using namespace std::chrono;
  // Days turn at midnight UTC, not local time: any moment of 2 January 1970 gives 1.
  return static_cast<int>(floor<days>(system_clock::now()).time_since_epoch().count());
}

void ReviewPrompt::awake() {
  if (SceneObject* dialog = object().find(kDialogPath))
    dialog->setActive(false);
  else
    warn(std::string("no \"") + kDialogPath + "\" below the prompt, it cannot show");
  bind(kRatePath, ReviewAnswer::Rate);
  bind(kFeedbackPath, ReviewAnswer::Feedback);
  bind(kLaterPath, ReviewAnswer::Postpone);
  bind(kNeverPath, ReviewAnswer::Refuse);
  bind(kOutsidePath, ReviewAnswer::Postpone);
}

void ReviewPrompt::onDestroy() {
  // Nothing answers after the prompt is gone.
  answer_ = nullptr;
  // A late open() or answer() now returns at its state check.
  state_ = State::Idle;
}

// The settings are read on the first call only; later changes to them do not reach the rules.
ReviewPacing& ReviewPrompt::pacing() {
  if (!pacing_) {
    const Settings& settings = services().get<Settings>();
    ReviewPacingRules rules;
    rules.minPlayDaysBetween = settings.getInt(kMinPlayDaysKey, rules.minPlayDaysBetween);
    rules.maxPerYear = settings.getInt(kMaxPerYearKey, rules.maxPerYear);
    pacing_ = std::make_unique<ReviewPacing>(services().get<KeyValueStore>(), rules);
  }
  return *pacing_;
}

bool ReviewPrompt::mayRequestNow() {
  if (!world() || !object().find(kDialogPath)) return false;
  const int today = dayClock_();
  // Noted before the state is checked, so the day counts even when the answer is no.
  pacing().notePlayDay(today);
  return state_ == State::Idle && pacing().allowsNow(today);
}

bool ReviewPrompt::request(Answer answer) {
  if (!world() || state_ != State::Idle) return false;
  answer_ = std::move(answer);
  state_ = State::Pending;
  services().get<Tweens>().sequence(object()).appendInterval(openDelay).onComplete([this] { open(); });
  return true;
}

void ReviewPrompt::cancelPending() {
  if (state_ != State::Pending) return;
  services().get<Tweens>().kill(object());
  state_ = State::Idle;
  answer_ = nullptr;
}

bool ReviewPrompt::dismiss() {
  if (state_ != State::Showing) return false;
  answer(ReviewAnswer::Postpone);
  return true;
}

void ReviewPrompt::disableRequests() {
  if (world()) pacing().disable();
}

void ReviewPrompt::open() {
  if (state_ != State::Pending) return;
  SceneObject* dialog = object().find(kDialogPath);
  if (!dialog) {
    state_ = State::Idle;
    answer_ = nullptr;
    return;
  }
  state_ = State::Showing;
  // Recorded only once the dialog is found, so a failed opening uses up none of the year's asks.
  pacing().noteAsked(dayClock_());
  dialog->setActive(true);
  if (OpenDialogs* dialogs = services().find<OpenDialogs>()) open_ = dialogs->opened("rating", [this] { dismiss(); });
  if (SceneObject* card = object().find(kCardPath)) {
    // The scale to return to is read before shrinking: a rest of 1 starts at 0.85 and pops back to
    // 1.
    const Vec3 rest = card->localScale();
    card->setLocalScale(rest * 0.85f);
    services().get<Tweens>().scale(*card, rest, popSeconds).ease(Ease::OutBack);
  }
}

void ReviewPrompt::answer(ReviewAnswer value) {
  if (state_ != State::Showing) return;
  // Set first, so a second call during the closing returns above and the handler's own request()
  // is accepted.
  state_ = State::Idle;
  open_ = {};
  // Finishes a pop still running; otherwise the next open() would take a half-grown scale as the
  // card's rest.
  if (SceneObject* card = object().find(kCardPath)) services().get<Tweens>().complete(*card);
  if (SceneObject* dialog = object().find(kDialogPath)) dialog->setActive(false);
  services().get<Log>().info(std::string("review prompt answered: ") + reviewAnswerName(value));
  // The handler may make the next request at once.
  Answer handler = std::move(answer_);
  // A moved-from std::function holds an unspecified value, so it is emptied here, before the
  // handler can store a new one.
  answer_ = nullptr;
  if (handler) handler(value);
}

void ReviewPrompt::bind(const char* path, ReviewAnswer value) {
  SceneObject* target = object().find(path);
  UiButton* button = target ? target->get<UiButton>() : nullptr;
  if (!button) {
    warn(std::string("no button at \"") + path + "\" below the prompt");
    return;
  }
  button->addListener([this, value] { answer(value); });
}

void ReviewPrompt::warn(std::string_view text) const {
  if (world()) services().get<Log>().warning("ReviewPrompt: " + std::string(text));
}

}  // namespace eng
