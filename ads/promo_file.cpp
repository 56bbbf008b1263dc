/*
 * Reads a catalogue document into a list of promoted apps, all or nothing. ListFromJson walks the
 * array and gives each object to an EntryReader, which fills one field at a time and adds mistakes
 * to an error list shared by the whole walk. Reading carries on after a mistake, so one run
 * reports them together; the promos are handed out only if that list is still empty at the end.
 */
#include "ads/promo_file.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/base/log.h"

namespace glyph {
namespace {

// The value as short text for a message, cut so a huge value stays one line.
std::string shown(const nlohmann::json& value) {
  // The replace handler swaps invalid UTF-8 for a replacement character; the default one would
  // throw while the message is being made.
  std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return std::string(value.type_name()) + " " + text;
}

// Keeps references to the entry and the error list, so both must outlive it. A field with a
// mistake keeps the value it had.
class EntryReader {
 public:
  EntryReader(const nlohmann::json& entry, std::string place, std::vector<std::string>& errors)
      : entry_(entry), place_(std::move(place)), errors_(errors) {}

  void text(const char* key, std::string& out) {
    const auto it = entry_.find(key);
    if (it == entry_.end()) return missing(key);
    if (!it->is_string()) return wrong(key, "a string", *it);
    out = it->get<std::string>();
  }

  void weight(const char* key, float& out) {
    const auto it = entry_.find(key);
    if (it == entry_.end()) return missing(key);
    if (!it->is_number()) return wrong(key, "a number", *it);
    const double value = it->get<double>();
    // The limit of 1e30 lies below float's largest value, about 3.4e38, so the cast cannot
    // overflow; 0 is accepted.
    if (!std::isfinite(value) || value < 0 || value > 1e30) return wrong(key, "a number from 0 up", *it);
    out = static_cast<float>(value);
  }

 private:
  void missing(const char* key) { errors_.push_back(place_ + "." + key + ": missing"); }
  void wrong(const char* key, const char* expected, const nlohmann::json& got) {
    errors_.push_back(place_ + "." + key + ": expected " + expected + ", got " + shown(got));
  }

  const nlohmann::json& entry_;
  std::string place_;
  std::vector<std::string>& errors_;
};

}  // namespace

std::optional<std::vector<PromoFile>> PromoFile::ListFromJson(const nlohmann::json& document, std::string_view fileName,
                                                              eng::Log& log) {
  std::vector<std::string> errors;
  std::vector<PromoFile> promos;
  if (!document.is_array()) {
    errors.push_back("expected an array of promoted apps, got " + shown(document));
  } else {
    for (std::size_t i = 0; i < document.size(); ++i) {
      const nlohmann::json& entry = document[i];
      const std::string place = "[" + std::to_string(i) + "]";
      if (!entry.is_object()) {
        errors.push_back(place + ": expected an object, got " + shown(entry));
        continue;
      }
      PromoFile promo;
      EntryReader read(entry, place, errors);
      read.text("gameName", promo.gameName);
      read.text("storeId", promo.storeId);
      read.text("package", promo.package);
      read.text("videoUrl", promo.videoUrl);
      read.text("trackId", promo.trackId);
      read.weight("weight", promo.weight);
      // A promo with mistakes is added too; its errors already make sure that the whole list is
      // dropped below.
      promos.push_back(std::move(promo));
    }
  }
  // An empty array has no errors and gives an empty list, which differs from the empty optional of
  // a refusal.
  if (errors.empty()) return promos;
  for (const std::string& error : errors) log.error(std::string(fileName) + ": " + error);
  log.error("catalogue " + std::string(fileName) + " refused: " + std::to_string(errors.size()) + " error(s)");
  return std::nullopt;
}

}  // namespace glyph
