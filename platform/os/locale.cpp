/*
 * Turns the environment's locale setting into a language and country, and a language code into its
 * English name. processLocale picks the variable and parseLocaleName takes its value apart. The
 * language comes out in lower case, which is the form languageName compares with.
 */
#include "platform/os/locale.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace eng {

namespace {
// The cast matters: std::isalpha is undefined for a negative char, which a byte above 127 can be.
bool isAlpha(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
}  // namespace

std::optional<Locale> parseLocaleName(std::string_view name) {
  // Codeset and modifier go first, so "de_DE.UTF-8@euro" becomes "de_DE" and "C.UTF-8" is caught
  // as "C" below.
  name = name.substr(0, name.find_first_of(".@"));
  if (name.empty() || name == "C" || name == "POSIX") return std::nullopt;
  // A hyphen is accepted as well, so "en-US" reads like "en_US".
  std::size_t sep = name.find_first_of("_-");
  std::string_view language = name.substr(0, sep);
  std::string_view country = sep == std::string_view::npos ? std::string_view{} : name.substr(sep + 1);
  if (language.empty() || !std::all_of(language.begin(), language.end(), isAlpha)) return std::nullopt;
  // A country that is not all letters is dropped and the language kept: "es_419" gives "es" with
  // no country.
  if (!std::all_of(country.begin(), country.end(), isAlpha)) country = {};

  Locale out;
  for (char c : language) out.language.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  out.country = std::string(country);
  return out;
}

std::optional<Locale> processLocale(const std::function<const char*(const char*)>& environment) {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = environment(variable);
    // The first variable with a value decides, even when it names no language: LC_ALL=C gives no
    // locale although LANG may be "de_DE.UTF-8".
    if (value != nullptr && *value != '\0') return parseLocaleName(value);
  }
  return std::nullopt;
}

std::string languageName(std::string_view languageCode) {
  static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
      {"af", "Afrikaans"}, {"ar", "Arabic"},         {"be", "Belarusian"}, {"bg", "Bulgarian"}, {"ca", "Catalan"},
      {"cs", "Czech"},     {"da", "Danish"},         {"de", "German"},     {"el", "Greek"},     {"en", "English"},
      {"es", "Spanish"},   {"et", "Estonian"},       {"eu", "Basque"},     {"fi", "Finnish"},   {"fo", "Faroese"},
      {"fr", "French"},    {"he", "Hebrew"},         {"hi", "Hindi"},      {"hu", "Hungarian"}, {"id", "Indonesian"},
      {"is", "Icelandic"}, {"it", "Italian"},        {"ja", "Japanese"},   {"ko", "Korean"},    {"lt", "Lithuanian"},
      {"lv", "Latvian"},   {"ms", "Malay"},          {"nb", "Norwegian"},  {"nl", "Dutch"},     {"no", "Norwegian"},
      {"pl", "Polish"},    {"pt", "Portuguese"},     {"ro", "Romanian"},   {"ru", "Russian"},   {"sk", "Slovak"},
      {"sl", "Slovenian"}, {"sr", "Serbo-Croatian"}, {"sv", "Swedish"},    {"th", "Thai"},      {"tr", "Turkish"},
      {"uk", "Ukrainian"}, {"vi", "Vietnamese"},     {"zh", "Chinese"},
  };
  // Codes must match exactly, so "DE" or the three-letter "deu" ends as "Unknown".
  for (const auto& [code, name] : kNames) {
    if (code == languageCode) return std::string(name);
  }
  return "Unknown";
}

}  // namespace eng
