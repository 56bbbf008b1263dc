// The daily and lifetime advertising counters behind the milestone events
// ("oneday_3level", "inter10", ...), stored as one JSON object.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glyph {

struct UAC25Record {
  std::string dateStr;  // the local date the daily counters belong to, "yyyy-MM-dd"
  int dailyLevels = 0;
  int dailyInters = 0;
  int dailyRewards = 0;
  int totalInters = 0;
  int totalRewards = 0;

  static UAC25Record fresh(std::string date) { return UAC25Record{std::move(date)}; }
  // Empty for text that is not such an object.
  static std::optional<UAC25Record> fromJson(std::string_view text);
  // The six members in field order.
  std::string toJson() const;

  // A new local date starts the daily counters again.
  void bringUpTo(const std::string& today);

  // Each count answers the milestone events it reached, in the order they
  // are logged.
  std::vector<std::string> countLevel();
  std::vector<std::string> countInterstitial();
  std::vector<std::string> countReward();

  friend bool operator==(const UAC25Record&, const UAC25Record&) = default;
};

}  // namespace glyph
