// The store-review prompt of our build: a small dialog over the game asking
// the player to rate it, with its own pacing (see ReviewPacing). It sits on
// an authored object whose child "dialog" is the dialog, kept hidden until a
// request opens it; the dialog's buttons are found by their paths below it.
// A press beside the card counts as "later"; each shown dialog is answered
// exactly once, and the dialog is closed before the answer runs.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/review/review_answer.h"
#include "platform/review/review_pacing.h"
#include "platform/scene/component.h"
#include "platform/ui/open_dialogs.h"

namespace eng {

class ReviewPrompt : public ComponentOf<ReviewPrompt> {
 public:
  static constexpr const char* kDialogPath = "dialog";
  static constexpr const char* kCardPath = "dialog/card";
  static constexpr const char* kOutsidePath = "dialog/dim";
  static constexpr const char* kRatePath = "dialog/card/rate";
  static constexpr const char* kFeedbackPath = "dialog/card/feedback";
  static constexpr const char* kLaterPath = "dialog/card/later";
  static constexpr const char* kNeverPath = "dialog/card/never";
  // The pacing's numbers come from the settings under these keys.
  static constexpr std::string_view kMinPlayDaysKey = "review_min_play_days_between";
  static constexpr std::string_view kMaxPerYearKey = "review_max_per_year";

  using Answer = std::function<void(ReviewAnswer)>;
  // Whole calendar days; the system clock's unless a test sets another.
  using DayClock = std::function<int()>;

  ReviewPrompt() = default;
  ReviewPrompt(const ReviewPrompt& other);
  ~ReviewPrompt() override;

  // --- authored ---
  float openDelay = 0.8f;  // game seconds from the request to the dialog
  float popSeconds = 0.25f;

  // Counts today as a day of play and answers whether a request may be
  // made now.
  bool mayRequestNow();
  // Opens the dialog after openDelay and answers once. False, and nothing
  // happens, while another request is pending or shown.
  bool request(Answer answer);
  // A request not shown yet is dropped unanswered and does not count as an
  // ask; a shown dialog stays.
  void cancelPending();
  // The shown dialog closes as if "later" was pressed; false if none shows.
  bool dismiss();
  // No request is allowed from now on, across restarts too.
  void disableRequests();

  bool pending() const { return state_ == State::Pending; }
  bool showing() const { return state_ == State::Showing; }

  void setDayClock(DayClock clock) { dayClock_ = std::move(clock); }
  static int systemDay();

 protected:
  void awake() override;
  void onDestroy() override;

 private:
  enum class State { Idle, Pending, Showing };

  ReviewPacing& pacing();
  void open();
  void answer(ReviewAnswer value);
  void bind(const char* path, ReviewAnswer value);
  void warn(std::string_view text) const;

  State state_ = State::Idle;
  Answer answer_;
  DayClock dayClock_ = &ReviewPrompt::systemDay;
  OpenDialogs::Enrolment open_;           // while shown: the back key answers "later"
  std::unique_ptr<ReviewPacing> pacing_;  // made on first use, from the world's store and settings
};

}  // namespace eng
