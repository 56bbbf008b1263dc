#include "platform/review/review_pacing.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

#include "platform/store/key_value_store.h"

namespace eng {
namespace {

constexpr int kDaysInYear = 365;

}  // namespace

ReviewPacing::ReviewPacing(KeyValueStore& store, ReviewPacingRules rules) : store_(store), rules_(rules) {
  rules_.minPlayDaysBetween = std::max(0, rules_.minPlayDaysBetween);
  rules_.maxPerYear = std::max(0, rules_.maxPerYear);
}

void ReviewPacing::notePlayDay(int today) {
  // A day seen before, or a clock set back, is not a new day of play.
  if (store_.has(kLastPlayDayKey) && today <= store_.getInt(kLastPlayDayKey)) return;
  store_.setInt(kLastPlayDayKey, today);
  const int days = store_.getInt(kPlayDaysKey, 0);
  if (days < std::numeric_limits<int>::max()) store_.setInt(kPlayDaysKey, days + 1);
}

bool ReviewPacing::allowsNow(int today) const {
  if (askedThisSession_ || disabled() || rules_.maxPerYear == 0) return false;
  if (store_.has(kPlayDaysAtAskKey)) {
    const long long since =
        static_cast<long long>(store_.getInt(kPlayDaysKey, 0)) - store_.getInt(kPlayDaysAtAskKey, 0);
    if (since < rules_.minPlayDaysBetween) return false;
  }
  // Asks dated after today (a clock set back) still count against the year.
  const auto days = askDays();
  const auto inYear = std::count_if(days.begin(), days.end(), [today](int d) { return d > today - kDaysInYear; });
  return inYear < rules_.maxPerYear;
}

void ReviewPacing::noteAsked(int today) {
  askedThisSession_ = true;
  store_.setInt(kPlayDaysAtAskKey, store_.getInt(kPlayDaysKey, 0));
  std::vector<int> days = askDays();
  std::erase_if(days, [today](int d) { return d <= today - kDaysInYear; });
  days.push_back(today);
  // Only the last maxPerYear asks can ever matter.
  if (days.size() > static_cast<std::size_t>(std::max(1, rules_.maxPerYear)))
    days.erase(days.begin(), days.end() - std::max(1, rules_.maxPerYear));
  std::string text;
  for (int d : days) text += (text.empty() ? "" : ",") + std::to_string(d);
  store_.setString(kAskDaysKey, text);
}

void ReviewPacing::disable() { store_.setInt(kDisabledKey, 1); }

bool ReviewPacing::disabled() const { return store_.getInt(kDisabledKey, 0) == 1; }

std::vector<int> ReviewPacing::askDays() const {
  const std::string text = store_.getString(kAskDaysKey);
  std::vector<int> days;
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    int d = 0;
    auto [next, ec] = std::from_chars(p, end, d);
    // A damaged list counts what it could read; the rest is dropped.
    if (ec != std::errc()) break;
    days.push_back(d);
    p = next;
    if (p < end && *p == ',') ++p;
  }
  return days;
}

}  // namespace eng
