/*
 * Runs the country and language getters over a table of system locales, one without a country and
 * one absent altogether, and checks both the returned text and what they log.
 */
#include "analytics/iso_language_code.h"

#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/os/fake_os.h"

namespace glyph {
namespace {

TEST(ISOLanguageCode, CodesFromTheDefaultLocale) {
  struct Case {
    std::optional<eng::Locale> locale;
    std::string country, language;
  } cases[] = {
      {eng::Locale{"en", "US"}, "US", "en_US"},
      {eng::Locale{"de", "at"}, "AT", "de_at"},  // only the country code is upper-cased
      {eng::Locale{"fr", ""}, "", "fr_"},
      {std::nullopt, "", ""},
  };
  eng::FakeOs os;
  eng::Log log;
  log.setEchoToStderr(false);
  for (const Case& c : cases) {
    os.locale = c.locale;
    eng::LogCapture capture(log);
    EXPECT_EQ(ISOLanguageCode::GetCountryCode(os, log), c.country);
    EXPECT_EQ(ISOLanguageCode::GetLanguageCode(os, log), c.language);
    // Both getters log the line when the locale is absent, which makes two; an empty country still
    // counts as a locale.
    EXPECT_EQ(capture.count("AdSample-locale null"), c.locale ? 0u : 2u);
  }
}

}  // namespace
}  // namespace glyph
