// Locale names of the POSIX form language[_COUNTRY][.codeset][@modifier], as
// the process environment gives them ("en_US.UTF-8").
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

struct Locale {
  std::string language;  // lower case, "en"
  std::string country;   // upper case as written, "US"; may be empty

  bool operator==(const Locale&) const = default;
};

// Empty for "", "C", "POSIX" and names without a language.
std::optional<Locale> parseLocaleName(std::string_view name);

// The locale the process's messages follow: LC_ALL, then LC_MESSAGES, then
// LANG, the first that is set and not empty.
// environment answers a variable, or null when it is not set.
std::optional<Locale> processLocale(const std::function<const char*(const char*)>& environment);

// The English name of an ISO 639-1 language code ("de" -> "German"),
// "Unknown" for codes it does not know.
std::string languageName(std::string_view languageCode);

}  // namespace eng
