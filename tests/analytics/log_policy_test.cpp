/*
 * Checks which event names a log policy samples, which ratio follows from a level, and how an
 * excepted country turns sampling off. The country and the random draw are passed in as functions,
 * so the sampling outcomes are fixed rather than random. A policy keeps its level, fill list and
 * exception between calls, so the order of calls within a test matters.
 */
#include "analytics/log_policy.h"

#include <gtest/gtest.h>

#include <string>

namespace glyph {
namespace {

struct SamplingCase {
  const char* name;
  LOGLEVEL level;
  double draw;
  bool expected;
};

// Draws at the edges of the default one percent (compared with the float
// ratio widened, 0.00999999977), and names only contained in the list.
TEST(LogPolicy, ShouldLogSamplesNamesContainedInTheFillList) {
  const SamplingCase cases[] = {
      {"game_start", LOGLEVEL::ONE_PERCENT, 0.99, true},
      {"ad_load_failed", LOGLEVEL::ONE_PERCENT, 0.5, false},
      {"ad_load_failed", LOGLEVEL::ONE_PERCENT, 0.0099, true},
      {"ad_load_failed", LOGLEVEL::ONE_PERCENT, 0.0101, false},
      {"ad_load_success", LOGLEVEL::ONE_PERCENT, 0.005, true},
      {"ad_load", LOGLEVEL::ONE_PERCENT, 0.5, false},
      {"load", LOGLEVEL::ONE_PERCENT, 0.5, false},
      {"ad_load_delay", LOGLEVEL::FULL, 0.99, true},
      {"ad_load_delay", LOGLEVEL::HALF, 0.5, true},
      {"ad_load_delay", LOGLEVEL::HALF, 0.51, false},
      {"ad_load_delay", LOGLEVEL::OFF, 0.001, false},
      {"ad_show", LOGLEVEL::OFF, 0.99, true},
  };
  for (const SamplingCase& c : cases) {
    // A listed name is logged when the draw does not exceed the ratio: at HALF a draw of 0.5
    // passes and 0.51 does not. Unlisted names skip the draw, so game_start passes at 0.99.
    LogPolicy policy({}, [&] { return c.draw; });
    policy.SetLogLovel(c.level);
    EXPECT_EQ(policy.ShouldLog(c.name), c.expected)
        << c.name << " at level " << static_cast<int>(c.level) << " drawing " << c.draw;
  }
}

TEST(LogPolicy, LevelsSetTheirRatio) {
  // The last row casts a number that the table's named levels do not cover; such a level must give
  // ratio 0, the same as OFF.
  const std::pair<LOGLEVEL, float> table[] = {{LOGLEVEL::FULL, 1.0f},          {LOGLEVEL::HALF, 0.5f},
                                              {LOGLEVEL::ONE_TENTH, 0.1f},     {LOGLEVEL::ONE_PERCENT, 0.01f},
                                              {LOGLEVEL::THOUSANDTH, 0.001f},  {LOGLEVEL::OFF, 0.0f},
                                              {static_cast<LOGLEVEL>(9), 0.0f}};
  LogPolicy policy;
  EXPECT_EQ(policy.logLevel(), LOGLEVEL::ONE_PERCENT);
  EXPECT_FLOAT_EQ(policy.ratio(), 0.01f);
  for (auto [level, ratio] : table) {
    policy.SetLogLovel(level);
    EXPECT_FLOAT_EQ(policy.ratio(), ratio) << static_cast<int>(level);
  }
}

TEST(LogPolicy, AppendedNamesAreSampledAndTheExceptedCountryLogsAll) {
  LogPolicy policy([] { return std::string("US"); }, [] { return 0.5; });
  // The draw of 0.5 is far above the default 0.01, so this passes just because the name is not on
  // the list yet; once appended, the same call is refused.
  EXPECT_TRUE(policy.ShouldLog("banner_refresh"));
  policy.AppendFillEvent("banner_refresh");
  EXPECT_EQ(policy.fillEvents(), "ad_load_delay-ad_load_failed-ad_load_success--banner_refresh");
  EXPECT_FALSE(policy.ShouldLog("banner_refresh"));

  policy.SetExceptCountry("de");
  EXPECT_FALSE(policy.exception());
  // The country source returns "US", so this match also shows that case is ignored.
  policy.SetExceptCountry("us");
  EXPECT_TRUE(policy.exception());
  EXPECT_TRUE(policy.ShouldLog("banner_refresh"));
  EXPECT_TRUE(policy.ShouldLog("ad_load_failed"));
}

TEST(LogPolicy, DefaultDrawIsInTheUnitInterval) {
  for (int i = 0; i < 100; ++i) {
    const double d = LogPolicy::clockSeededDraw();
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
  }
}

}  // namespace
}  // namespace glyph
