/*
 * Reads and writes the stored counters as JSON text and decides which milestone names a new count
 * has reached. Each count method raises its own counters by one and answers the names hit by
 * exactly that step, so nothing is remembered about names already answered. None of them looks at
 * the date, so bringUpTo has to run before them or the count lands on the old day.
 */
#include "analytics/uac25_record.h"

#include <algorithm>
#include <initializer_list>
#include <nlohmann/json.hpp>

namespace glyph {
namespace {

bool isOneOf(int value, std::initializer_list<int> marks) {
  return std::find(marks.begin(), marks.end(), value) != marks.end();
}

// "oneday_{0}level" with the count in place of {0}.
std::string oneday(int count, std::string_view what) { return "oneday_" + std::to_string(count) + std::string(what); }

}  // namespace

std::optional<UAC25Record> UAC25Record::fromJson(std::string_view text) {
  // With exceptions switched off, broken text gives a discarded value, which the object test below
  // turns away as well.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object()) return std::nullopt;
  UAC25Record r;
  // Members read as they are stored; one of the wrong type keeps its default.
  auto number = [&](const char* name, int& out) {
    // A number written 3.0 is a float to the parser and keeps the default too.
    if (auto it = doc.find(name); it != doc.end() && it->is_number_integer()) out = it->get<int>();
  };
  if (auto it = doc.find("dateStr"); it != doc.end() && it->is_string()) r.dateStr = it->get<std::string>();
  number("dailyLevels", r.dailyLevels);
  number("dailyInters", r.dailyInters);
  number("dailyRewards", r.dailyRewards);
  number("totalInters", r.totalInters);
  number("totalRewards", r.totalRewards);
  return r;
}

std::string UAC25Record::toJson() const {
  // The ordered kind writes members as inserted; the plain one would sort them by name.
  nlohmann::ordered_json doc;
  doc["dateStr"] = dateStr;
  doc["dailyLevels"] = dailyLevels;
  doc["dailyInters"] = dailyInters;
  doc["dailyRewards"] = dailyRewards;
  doc["totalInters"] = totalInters;
  doc["totalRewards"] = totalRewards;
  return doc.dump();
}

void UAC25Record::bringUpTo(const std::string& today) {
  // Any other date restarts the day, an earlier one included; the totals carry on.
  if (dateStr == today) return;
  dateStr = today;
  dailyLevels = dailyInters = dailyRewards = 0;
}

std::vector<std::string> UAC25Record::countLevel() {
  std::vector<std::string> reached;
  ++dailyLevels;
  // Equality gives each mark once a day: 3 answers oneday_3level, 4 nothing.
  if (isOneOf(dailyLevels, {3, 6, 8, 10, 15, 20})) reached.push_back(oneday(dailyLevels, "level"));
  return reached;
}

std::vector<std::string> UAC25Record::countInterstitial() {
  std::vector<std::string> reached;
  ++totalInters;
  // The lifetime name goes first: total 20 and daily 5 answer inter10, then oneday_5inter.
  if (totalInters % 10 == 0) reached.emplace_back("inter10");
  ++dailyInters;
  if (isOneOf(dailyInters, {2, 5, 7, 10, 15, 20})) reached.push_back(oneday(dailyInters, "inter"));
  return reached;
}

std::vector<std::string> UAC25Record::countReward() {
  std::vector<std::string> reached;
  ++totalRewards;
  if (totalRewards % 5 == 0) reached.emplace_back("reward5");
  ++dailyRewards;
  if (isOneOf(dailyRewards, {3, 5, 8, 10})) reached.push_back(oneday(dailyRewards, "reward"));
  return reached;
}

}  // namespace glyph
