// How many times a scene showed today, kept in the player's store with the
// day it belongs to, so that closing and reopening the game keeps the count
// and the next day starts from zero. The count is read once per day and then
// kept here: the library is the only writer of its keys.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace eng {
class KeyValueStore;
}

namespace glyph {

class DailyCap {
 public:
  // cap 0: no limit (the count is still kept).
  DailyCap(std::string_view scene, int cap);

  // The store's count for the day (0 when it holds another day's count).
  void load(const eng::KeyValueStore* store, std::int64_t day);
  // Counts one show on the day; the store keeps it when there is one.
  void record(eng::KeyValueStore* store, std::int64_t day);

  bool reached() const { return cap_ > 0 && count_ >= cap_; }
  int count() const { return count_; }
  std::int64_t day() const { return day_; }

  // The store key of a scene's count ("ad_daily_shows.main_reward"); the
  // value is the text "<day number> <count>".
  static std::string keyFor(std::string_view scene);

 private:
  std::string key_;
  int cap_;
  std::int64_t day_ = 0;
  int count_ = 0;
};

}  // namespace glyph
