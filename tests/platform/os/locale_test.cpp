/*
 * Checks how POSIX locale strings split into a language and a country, which variable decides the
 * process locale, and which English name a language code gets. The environment is passed in as a
 * lookup function over a map, so the cases do not depend on the variables of the machine that runs
 * them.
 */
#include "platform/os/locale.h"

#include <gtest/gtest.h>

#include <map>

namespace eng {
namespace {

TEST(Locale, ParsesPosixNames) {
  struct Case {
    std::string_view name;
    std::optional<Locale> expected;
  } cases[] = {
      {"en_US.UTF-8", Locale{"en", "US"}},
      {"de_DE@euro", Locale{"de", "DE"}},
      {"pt_BR.utf8@x", Locale{"pt", "BR"}},
      {"fr", Locale{"fr", ""}},
      {"EN_gb", Locale{"en", "gb"}},  // the country is kept as written
      {"C", std::nullopt},
      {"C.UTF-8", std::nullopt},
      {"POSIX", std::nullopt},
      {"", std::nullopt},
      {".UTF-8", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parseLocaleName(c.name), c.expected) << c.name;
}

TEST(Locale, ProcessLocaleFollowsThePosixPrecedence) {
  // The lookup holds this map by reference, so each change below is seen by the next call, and the
  // steps build on one another.
  std::map<std::string, const char*> env;
  auto lookup = [&env](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second;
  };
  EXPECT_EQ(processLocale(lookup), std::nullopt);
  env["LANG"] = "en_US.UTF-8";
  EXPECT_EQ(processLocale(lookup), (Locale{"en", "US"}));
  env["LC_ALL"] = "";  // set but empty does not count
  // LANG still says en_US, so getting fr_CA shows that LC_MESSAGES is asked before LANG.
  env["LC_MESSAGES"] = "fr_CA.UTF-8";
  EXPECT_EQ(processLocale(lookup), (Locale{"fr", "CA"}));
  env["LC_ALL"] = "de_AT";
  EXPECT_EQ(processLocale(lookup), (Locale{"de", "AT"}));
  env["LC_ALL"] = "C";  // the first one set decides, even when it names no language
  EXPECT_EQ(processLocale(lookup), std::nullopt);
}

TEST(Locale, LanguageNames) {
  EXPECT_EQ(languageName("en"), "English");
  EXPECT_EQ(languageName("de"), "German");
  EXPECT_EQ(languageName("zh"), "Chinese");
  EXPECT_EQ(languageName("xx"), "Unknown");
}

}  // namespace
}  // namespace eng
