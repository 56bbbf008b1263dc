// How often the store-review prompt may ask: never twice in one session, only
// after a few days of play since the last ask, a few times a year at most, and
// never again once the player has answered for good. Everything but the
// session lives in the store, so a restart neither resets nor repeats a rule.
#pragma once

#include <string_view>
#include <vector>

namespace eng {

class KeyValueStore;

struct ReviewPacingRules {
  int minPlayDaysBetween = 3;  // distinct days of play from one ask to the next
  int maxPerYear = 3;          // asks within any 365 calendar days
};

class ReviewPacing {
 public:
  static constexpr std::string_view kDisabledKey = "review_prompt_disabled";
  static constexpr std::string_view kPlayDaysKey = "review_prompt_play_days";
  static constexpr std::string_view kLastPlayDayKey = "review_prompt_last_play_day";
  static constexpr std::string_view kPlayDaysAtAskKey = "review_prompt_play_days_at_ask";
  static constexpr std::string_view kAskDaysKey = "review_prompt_ask_days";

  // The store must outlive the pacing. Days are whole calendar days (days
  // since the epoch, say); only their order and differences matter.
  ReviewPacing(KeyValueStore& store, ReviewPacingRules rules);

  // Counts today as a day of play, once per distinct day.
  void notePlayDay(int today);
  bool allowsNow(int today) const;
  // The prompt was shown today.
  void noteAsked(int today);
  // No request is ever allowed again.
  void disable();
  bool disabled() const;

  const ReviewPacingRules& rules() const { return rules_; }

 private:
  std::vector<int> askDays() const;

  KeyValueStore& store_;
  ReviewPacingRules rules_;
  bool askedThisSession_ = false;
};

}  // namespace eng
