// The library's small pieces: the banner position, the clock, the per-frame
// ticker, back-off delays, country rules and the channel and type names.
#include "ads/mediation/ad_util.h"

#include <gtest/gtest.h>

#include "ads/mediation/ad_channel.h"
#include "ads/mediation/ad_type.h"
#include "ads/mediation/backoff_cfg.h"
#include "ads/mediation/country_rule.h"
#include "ads/mediation/main_ticker.h"

namespace glyph {
namespace {

// Screen height in pixels, density in dots per inch, and the resulting position in dp.
struct BannerCase {
  int height;
  float dpi;
  float expected;
};

// The position is the height in dp less 50 for the banner, and never below 0. For 1920 px at 480
// dpi: 1920 * 160 / 480 = 640, less 50 gives 590. For 40 px at 160 dpi, 40 - 50 would be negative,
// so it gives 0. A density of 0 counts as 160, which also avoids a division by zero.
TEST(ADUtilTest, BannerBottomPosInDp) {
  const BannerCase cases[] = {
      {1920, 480, 590},  // 640 dp tall
      {800, 160, 750},   // standard density
      {800, 0, 750},     // no density reported: standard
      {40, 160, 0},      // smaller than a banner
  };
  for (const BannerCase& c : cases) {
    ADUtil::Reset();
    ADUtil::Init(nullptr, 100, c.height, c.dpi, nullptr, nullptr, nullptr, "", 160, false);
    EXPECT_FLOAT_EQ(ADUtil::BannerBottomPosInDp(), c.expected) << c.height << " px at " << c.dpi << " dpi";
  }
  ADUtil::Reset();
}

// An earlier time is ignored, so durations taken from this clock can't come out negative. Only
// Reset takes it back to 0.
TEST(ADUtilTest, ClockNeverRunsBackwards) {
  ADUtil::Reset();
  ADUtil::FeedClock(5.0);
  ADUtil::FeedClock(4.0);
  EXPECT_DOUBLE_EQ(ADUtil::realtimeSinceStartup(), 5.0);
  ADUtil::Reset();
  EXPECT_DOUBLE_EQ(ADUtil::realtimeSinceStartup(), 0.0);
}

TEST(ADUtilTest, CurrentDayComesFromTheReplacedCalendar) {
  ADUtil::Reset();
  const std::int64_t real = ADUtil::CurrentDay();
  EXPECT_GT(real, 19000);  // after 2022
  ADUtil::today = [] { return std::int64_t{42}; };
  EXPECT_EQ(ADUtil::CurrentDay(), 42);
  ADUtil::Reset();
}

// The first pass runs step 1, which removes itself and step 2 and adds step 3. A step added during
// a pass waits for the next one, so the second pass adds just 3.
TEST(MainTickerTest, StepsMayRemoveThemselvesAndAddOthers) {
  MainTicker ticker;
  EXPECT_FALSE(ticker);
  std::vector<int> ran;
  MainTicker::Handle second = 0;
  // first and second are captured by reference: their handles are not assigned yet when the lambda
  // is made, only by the time it runs.
  MainTicker::Handle first = ticker.Add([&] {
    ran.push_back(1);
    ticker.Remove(first);
    ticker.Remove(second);  // removed before its turn: does not run
    ticker.Add([&] { ran.push_back(3); });
  });
  second = ticker.Add([&] { ran.push_back(2); });
  ticker();
  EXPECT_EQ(ran, std::vector<int>{1});
  ticker();
  EXPECT_EQ(ran, (std::vector<int>{1, 3}));
  // Removing an unknown handle does nothing; step 3 is still the one left.
  ticker.Remove(12345);
  EXPECT_EQ(ticker.size(), 1u);
}

// No failures means no wait; after that the delay is firstSec * factor^(n-1) up to the cap: 2, 6,
// 18, then 54 cut to 50.
TEST(BackoffCfgTest, GrowsToItsCap) {
  const BackoffCfg b{.firstSec = 2, .factor = 3, .capSec = 50};
  const double expected[] = {0, 2, 6, 18, 50, 50};
  for (int n = 0; n < 6; ++n) EXPECT_DOUBLE_EQ(b.delayAfter(n), expected[n]) << n << " failures";
  // The uncapped power would be far beyond the range of a double, and must still come out as the
  // cap.
  EXPECT_DOUBLE_EQ(b.delayAfter(100000), 50) << "a long run of failures stays at the cap";
}

struct CountryCase {
  std::vector<std::string> allow;
  std::vector<std::string> deny;
  const char* country;
  bool allowed;
};

// An empty allow list admits everyone, even an unknown country (""), while a filled one turns the
// unknown away. Deny wins when a country is on both lists, and letter case doesn't matter on
// either side.
TEST(CountryRuleTest, AllowAndDenyLists) {
  const CountryCase cases[] = {
      {{}, {}, "FI", true},           {{}, {}, "", true},        {{"FI", "se"}, {}, "fi", true},
      {{"FI", "se"}, {}, "SE", true}, {{"FI"}, {}, "US", false}, {{"FI"}, {}, "", false},
      {{}, {"us"}, "US", false},      {{}, {"US"}, "FI", true},  {{}, {"US"}, "", true},
      {{"US"}, {"US"}, "US", false},
  };
  for (const CountryCase& c : cases) {
    EXPECT_EQ((CountryRule{c.allow, c.deny}.allows(c.country)), c.allowed) << "country '" << c.country << "'";
  }
}

TEST(AdNamesTest, ChannelAndTypeNamesGoBothWays) {
  // Pins the numeric values. NONE is also the upper bound of each loop below, so a change in its
  // number fails here and shows that the loops need adjusting.
  EXPECT_EQ(static_cast<int>(AD_CHANNEL::TTADS), 10);
  EXPECT_EQ(static_cast<int>(AD_CHANNEL::NONE), 14);
  EXPECT_EQ(static_cast<int>(AD_TYPE::NONE), 6);
  for (int c = 0; c <= 14; ++c) {
    const auto channel = static_cast<AD_CHANNEL>(c);
    EXPECT_EQ(ChannelFromName(ChannelName(channel)), channel);
  }
  for (int t = 0; t <= 6; ++t) {
    const auto type = static_cast<AD_TYPE>(t);
    EXPECT_EQ(TypeFromName(TypeName(type)), type);
  }
  EXPECT_EQ(ChannelFromName("EngineAds"), AD_CHANNEL::ENGINEADS);
  EXPECT_EQ(ChannelFromName("gogle"), std::nullopt);
  EXPECT_EQ(TypeFromName("Video"), AD_TYPE::VIDEO);
  EXPECT_EQ(TypeFromName("rewarded"), std::nullopt);
}

}  // namespace
}  // namespace glyph
