/*
 * Merges two JSON files into one object and answers typed lookups from it. Loading turns each file
 * into an object or null, so a bad file drops out alone and the other still counts. The getters
 * ask find() for a pointer into the merged document and check the stored type before converting,
 * so a wrong type ends in a warning and the default, not an exception.
 */
#include "platform/store/settings.h"

#include <limits>

#include "platform/base/json_nesting.h"
#include "platform/base/regular_file.h"

namespace eng {
namespace {

// Line and column (from 1) of a byte offset (from 1, as the parser counts).
std::pair<std::size_t, std::size_t> placeOf(const std::string& text, std::size_t byte) {
  std::size_t line = 1;
  std::size_t column = 1;
  for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return {line, column};
}

// The file's object, or null when it is missing (silently) or unusable (reported).
nlohmann::json readObject(const std::filesystem::path& file, Log& log) {
  if (file.empty()) return nullptr;
  // A regular file of a sane size only: a pipe would hold up the start, a
  // link to a device would be read until memory runs out.
  RegularFileRead read = readRegularFile(file);
  if (read.missing) return nullptr;
  if (!read.content) {
    log.warning("settings: " + file.string() + " cannot be read (" + read.error + "); ignored");
    return nullptr;
  }
  const std::string& text = *read.content;
  // Merging recurses once per level: refused before anything walks it.
  if (const std::optional<std::size_t> deep = findTooDeepNesting(text)) {
    // This offset counts from 0, while placeOf counts from 1.
    auto [line, column] = placeOf(text, *deep + 1);
    log.warning("settings: " + file.string() + ":" + std::to_string(line) + ":" + std::to_string(column) +
                ": lists and objects nested deeper than " + std::to_string(kDeepestJsonNesting) +
                " levels, file ignored");
    return nullptr;
  }
  try {
    nlohmann::json document = nlohmann::json::parse(text);
    // Any JSON value parses, even a bare 5, but merging a patch that is no object would replace
    // the whole document.
    if (!document.is_object()) {
      log.warning("settings: " + file.string() + " holds a " + document.type_name() + ", not an object; ignored");
      return nullptr;
    }
    return document;
  } catch (const nlohmann::json::parse_error& e) {
    // Only parse_error carries a byte offset, so it is caught ahead of its base class below.
    auto [line, column] = placeOf(text, e.byte);
    log.warning("settings: " + file.string() + ":" + std::to_string(line) + ":" + std::to_string(column) +
                ": malformed JSON, file ignored (" + e.what() + ")");
    return nullptr;
  } catch (const nlohmann::json::exception& e) {
    log.warning("settings: " + file.string() + ": unusable JSON, file ignored (" + e.what() + ")");
    return nullptr;
  }
}

}  // namespace

Settings Settings::load(const std::filesystem::path& gameFile, const std::filesystem::path& overrideFile, Log& log) {
  nlohmann::json values = readObject(gameFile, log);
  if (values.is_null()) values = nlohmann::json::object();
  nlohmann::json overlay = readObject(overrideFile, log);
  // With {"a":{"x":1,"y":2}} below and {"a":{"y":null,"z":3}} on top, the result is
  // {"a":{"x":1,"z":3}}.
  if (overlay.is_object()) values.merge_patch(overlay);
  return Settings(std::move(values), log);
}

const nlohmann::json* Settings::find(std::string_view key) const {
  // A top-level name that itself starts with a slash is reached only in escaped form: "/~1x" finds
  // "/x".
  if (!key.empty() && key.front() == '/') {
    try {
      nlohmann::json::json_pointer pointer{std::string(key)};
      // Asked first because at() throws on a missing path, which the handler below would report as
      // a malformed key.
      return values_.contains(pointer) ? &values_.at(pointer) : nullptr;
    } catch (const nlohmann::json::exception&) {
      // A malformed pointer is a mistake of the caller, not of the file.
      if (log_) log_->error("settings: \"" + std::string(key) + "\" is not a valid key path");
      return nullptr;
    }
  }
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &*it;
}

// A null left in the game's file is a present value, so it is reported here too, unlike an absent
// key.
void Settings::reportType(std::string_view key, const nlohmann::json& value, std::string_view wanted) const {
  if (!log_) return;
  log_->warning("settings: \"" + std::string(key) + "\" is a " + value.type_name() + ", not " + std::string(wanted) +
                "; using the default");
}

std::string Settings::getString(std::string_view key, std::string def) const {
  const nlohmann::json* value = find(key);
  if (!value) return def;
  if (value->is_string()) return value->get<std::string>();
  reportType(key, *value, "a string");
  return def;
}

int Settings::getInt(std::string_view key, int def) const {
  const nlohmann::json* value = find(key);
  if (!value) return def;
  // True for signed and unsigned values alike, but not for 2.0, which is stored as a float. The
  // range is checked at 64 bits before narrowing: 3000000000 is above 2147483647 and gives the
  // default instead of a wrapped number.
  if (value->is_number_integer()) {
    // Unsigned values above the signed range come back as unsigned.
    if (value->is_number_unsigned()) {
      auto number = value->get<std::uint64_t>();
      if (number <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(number);
    } else {
      auto number = value->get<std::int64_t>();
      if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()) {
        return static_cast<int>(number);
      }
    }
    reportType(key, *value, "an int in range");
    return def;
  }
  reportType(key, *value, "an integer");
  return def;
}

float Settings::getFloat(std::string_view key, float def) const {
  const nlohmann::json* value = find(key);
  if (!value) return def;
  // Integers count as numbers here, so 3 answers 3.0f.
  if (value->is_number()) return value->get<float>();
  reportType(key, *value, "a number");
  return def;
}

bool Settings::getBool(std::string_view key, bool def) const {
  const nlohmann::json* value = find(key);
  if (!value) return def;
  if (value->is_boolean()) return value->get<bool>();
  reportType(key, *value, "a boolean");
  return def;
}

// The reference points into this object and must not outlive it. No type is checked, and a stored
// null looks the same as an absent key.
const nlohmann::json& Settings::json(std::string_view key) const {
  static const nlohmann::json kAbsent;  // immutable: shared by all settings
  const nlohmann::json* value = find(key);
  return value ? *value : kAbsent;
}

}  // namespace eng
