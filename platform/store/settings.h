// The game's configuration values (store ids, links, service ids...): the
// game's own settings file, with a settings.json in the player's data
// directory laid over it key by key. Each key is documented in the "_doc"
// object of the game's file.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/base/log.h"

namespace eng {

class Settings {
 public:
  static constexpr const char* kOverrideFileName = "settings.json";

  // No values: every getter answers its default.
  Settings() = default;
  // Reads the game's file and lays the override on top. Either file may be
  // missing; a malformed one is reported with its name and the place of the
  // error and left out. An object in the override merges into the object of
  // the same key; any other value replaces it; null removes the key. The log
  // must outlive the settings (wrongly typed values are reported on use).
  static Settings load(const std::filesystem::path& gameFile, const std::filesystem::path& overrideFile, Log& log);

  // A key is a top-level name ("privacy_url") or a JSON pointer into nested
  // objects ("/ads/app_id"). A missing key or a value of another type answers
  // the default; a wrong type is also reported, since it is a mistake in a file.
  std::string getString(std::string_view key, std::string def = {}) const;
  int getInt(std::string_view key, int def = 0) const;
  float getFloat(std::string_view key, float def = 0.0f) const;
  bool getBool(std::string_view key, bool def = false) const;
  // For lists and objects: the value at the key, null when absent.
  const nlohmann::json& json(std::string_view key) const;
  // The whole merged document (an object).
  const nlohmann::json& json() const { return values_; }

 private:
  Settings(nlohmann::json values, Log& log) : values_(std::move(values)), log_(&log) {}
  const nlohmann::json* find(std::string_view key) const;
  void reportType(std::string_view key, const nlohmann::json& value, std::string_view wanted) const;

  nlohmann::json values_ = nlohmann::json::object();
  Log* log_ = nullptr;  // not owned; null for empty settings
};

}  // namespace eng
