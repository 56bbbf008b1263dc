/*
 * Counts a scene's shows for one day in memory and writes each new count through to the store,
 * where load finds it after a restart.
 */
#include "ads/mediation/daily_cap.h"

#include <charconv>

#include "platform/store/key_value_store.h"

namespace glyph {
namespace {

// "<day> <count>"; nothing usable gives nullopt-like false.
bool parse(std::string_view text, std::int64_t& day, int& count) {
  const char* end = text.data() + text.size();
  auto [afterDay, e1] = std::from_chars(text.data(), end, day);
  if (e1 != std::errc() || afterDay == end || *afterDay != ' ') return false;
  auto [afterCount, e2] = std::from_chars(afterDay + 1, end, count);
  // The whole text must be used up: "19900 3" passes, "19900 3x" and "19900 -1" do not.
  return e2 == std::errc() && afterCount == end && count >= 0;
}

}  // namespace

DailyCap::DailyCap(std::string_view scene, int cap) : key_(keyFor(scene)), cap_(cap) {}

std::string DailyCap::keyFor(std::string_view scene) { return "ad_daily_shows." + std::string(scene); }

void DailyCap::load(const eng::KeyValueStore* store, std::int64_t day) {
  day_ = day;
  count_ = 0;
  if (!store) return;
  std::int64_t storedDay = 0;
  int storedCount = 0;
  // A value that is not ours (edited, or from an older build) counts as none.
  if (parse(store->getString(key_), storedDay, storedCount) && storedDay == day) count_ = storedCount;
}

void DailyCap::record(eng::KeyValueStore* store, std::int64_t day) {
  // On a new day the count starts over: 4 shows on day 19900, then one on 19901, gives 1.
  if (day != day_) load(store, day);
  // Stopping at a billion keeps the int from overflowing.
  if (count_ < 1'000'000'000) ++count_;
  if (!store) return;
  store->setString(key_, std::to_string(day_) + " " + std::to_string(count_));
  store->save();
}

}  // namespace glyph
