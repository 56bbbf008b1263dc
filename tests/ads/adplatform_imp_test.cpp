/*
 * Drives the ad platform and its network adapters against a simulated set of ad networks and
 * checks what comes out. A test either configures the platform and starts channels, or makes a
 * unit for a channel and type, then requests and shows it. Time moves through step(), and a result
 * is read only after enough of it has passed, or after drain(). Results show up as log lines, as
 * entries in heard, revenue and collected, and as objects in the engine's world. Some broker and
 * network settings are static, so a test that changes them puts them back before it ends.
 */
#include "ads/adplatform_imp.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ads/engine_ads_interstitial_ad.h"
#include "ads/fb_ad_broker.h"
#include "ads/fb_ad_view.h"
#include "ads/ggo_banner_view.h"
#include "ads/tt_ad_interstitial_ad.h"
#include "ads/tt_ad_reward_video_ad.h"
#include "tests/ads/adapter_fixture.h"

namespace glyph {
namespace {

using Heard = std::vector<std::string>;

class ADPlatformImpTest : public testing::AdapterTest {};

// GenUnit answers null for a pair it does not serve, so callers have to check the result. The
// PROMO rows are false even for CROSS_PROMO: cross-promotion does not come from this factory.
TEST_F(ADPlatformImpTest, MakesUnitsOnlyForTheNetworksAndTypesItServes) {
  struct Case {
    AD_CHANNEL channel;
    AD_TYPE type;
    bool made;
  };
  const Case cases[] = {
      {AD_CHANNEL::GOOGLE, AD_TYPE::BANNER, true},         {AD_CHANNEL::GOOGLE, AD_TYPE::INTERSTITIAL, true},
      {AD_CHANNEL::GOOGLE, AD_TYPE::VIDEO, true},          {AD_CHANNEL::GOOGLE, AD_TYPE::NATIVE, false},
      {AD_CHANNEL::FACEBOOK, AD_TYPE::BANNER, true},       {AD_CHANNEL::FACEBOOK, AD_TYPE::VIDEO, true},
      {AD_CHANNEL::FACEBOOK, AD_TYPE::CROSS_PROMO, false}, {AD_CHANNEL::TTADS, AD_TYPE::BANNER, false},
      {AD_CHANNEL::TTADS, AD_TYPE::INTERSTITIAL, true},    {AD_CHANNEL::TTADS, AD_TYPE::VIDEO, true},
      {AD_CHANNEL::ENGINEADS, AD_TYPE::BANNER, false},     {AD_CHANNEL::ENGINEADS, AD_TYPE::VIDEO, true},
      {AD_CHANNEL::PROMO, AD_TYPE::CROSS_PROMO, false},    {AD_CHANNEL::PROMO, AD_TYPE::VIDEO, false},
      {AD_CHANNEL::APPLOVIN, AD_TYPE::VIDEO, false},       {AD_CHANNEL::NONE, AD_TYPE::VIDEO, false},
  };
  for (const Case& c : cases) {
    // The expectations run in a loop, so the trace is what tells which row failed. The type
    // appears as its number.
    SCOPED_TRACE(std::string(ChannelName(c.channel)) + " " + std::to_string(static_cast<int>(c.type)));
    ADUnitInfo info;
    info.adChannel = c.channel;
    info.adType = c.type;
    info.key = "k";
    info.code = "c";
    // The caller owns the unit. It is destroyed at the end of each pass, before the next row makes
    // its own.
    const std::unique_ptr<ADUnitBase> unit = platform.GenUnit(info);
    EXPECT_EQ(unit != nullptr, c.made);
    if (unit) {
      EXPECT_EQ(unit->_key(), "k");
      EXPECT_EQ(unit->_code(), "c");
    }
  }
}

TEST_F(ADPlatformImpTest, SetsEachNetworkUpAndMarksWhatItHandles) {
  AdCfg cfg;
  // An id of "0" counts as no id: the start line is still logged with it, but the network stays
  // uninitialized, as checked below.
  cfg.engineAdsApp = "0";
  cfg.ttadApp = "";
  platform.Init(cfg);
  for (AD_CHANNEL c : {AD_CHANNEL::GOOGLE, AD_CHANNEL::FACEBOOK, AD_CHANNEL::ENGINEADS, AD_CHANNEL::TTADS,
                       AD_CHANNEL::ADCOLONY, AD_CHANNEL::APPLOVIN, AD_CHANNEL::MOPUB, AD_CHANNEL::GDT,
                       AD_CHANNEL::PROMO, AD_CHANNEL::KUAISHOU, AD_CHANNEL::NONE})
    platform.InitMobs(c);
  // HasInited says that the platform handled the channel, not that the network is running.
  // ENGINEADS and TTADS are marked here although both stay uninitialized for lack of an id.
  for (AD_CHANNEL c : {AD_CHANNEL::GOOGLE, AD_CHANNEL::FACEBOOK, AD_CHANNEL::ENGINEADS, AD_CHANNEL::TTADS,
                       AD_CHANNEL::ADCOLONY, AD_CHANNEL::APPLOVIN, AD_CHANNEL::MOPUB, AD_CHANNEL::GDT})
    EXPECT_TRUE(platform.HasInited(c)) << ChannelName(c);
  // The first three were passed to InitMobs and still stay unmarked; CHARTBOOST was not passed at
  // all.
  for (AD_CHANNEL c : {AD_CHANNEL::PROMO, AD_CHANNEL::KUAISHOU, AD_CHANNEL::NONE, AD_CHANNEL::CHARTBOOST})
    EXPECT_FALSE(platform.HasInited(c)) << ChannelName(c);

  step(1);
  // A missing id stops that network's start; the Google one starts.
  EXPECT_TRUE(log.contains("AdSample-InitMob:0"));
  EXPECT_TRUE(log.contains("ttadApp of adconfig is null or empty or 0, this should not happen"));
  EXPECT_TRUE(log.contains("initStatus:ready"));
  EXPECT_FALSE(sim->engineAds().isInitialized());
  EXPECT_FALSE(sim->tt().initialized());
  EXPECT_TRUE(sim->ggo().initialized());
  EXPECT_TRUE(sim->ggo().appPauseOnBackground());
  // The test devices come from Json/cfg/admob_test_devices, a line each.
  EXPECT_EQ(GgoAdBroker::TestDevices,
            (std::vector<std::string>{"33BE2250B43518CCDA7DE426D04EE231", "D5C4F9E1A2B3C4D5E6F708192A3B4C5D"}));
  // The network has to receive the same list that the broker holds, not just have it loaded on the
  // broker's side.
  EXPECT_EQ(sim->ggo().testDeviceIds(), GgoAdBroker::TestDevices);
}

// The counterpart of the test above: with real ids both networks start, and the engine's own
// network starts outside test mode.
TEST_F(ADPlatformImpTest, StartsTheNetworksWithTheirConfiguredIds) {
  AdCfg cfg;
  cfg.engineAdsApp = "4000123";
  cfg.ttadApp = "5000456";
  platform.Init(cfg);
  platform.InitMobs(AD_CHANNEL::ENGINEADS);
  platform.InitMobs(AD_CHANNEL::TTADS);
  step(1);
  EXPECT_TRUE(sim->engineAds().isInitialized());
  EXPECT_FALSE(sim->engineAds().testMode());
  EXPECT_TRUE(sim->tt().initialized());
  EXPECT_TRUE(log.contains("AdSample-InitMob:4000123"));
  EXPECT_TRUE(log.contains("success:true message:init success"));
}

TEST_F(ADPlatformImpTest, TheAudienceBannerRefreshIntervalIsTheConfiguredOneOr40Seconds) {
  // Only the first element names the pair type. The braced ones after it take their type from that
  // deduction, so the explicit std::pair has to stay. Zero and negative intervals both fall back
  // to 40.
  for (const auto& [configured, used] : {std::pair{25.0f, 25.0f}, {0.0f, 40.0f}, {-3.0f, 40.0f}}) {
    AdCfg cfg;
    cfg.fbBannerAutoRefreshSec = configured;
    // The same platform is set up again on each pass. The second pass must replace the 25 left by
    // the first with 40, so a repeated start of a channel may not be skipped as already done.
    platform.Init(cfg);
    platform.InitMobs(AD_CHANNEL::FACEBOOK);
    EXPECT_FLOAT_EQ(FBAdBroker::autoRefreshBannerItv, used);
  }
}

TEST_F(ADPlatformImpTest, AnAudienceBannerOnScreenLoadsAgainEveryRefreshInterval) {
  // The interval goes straight to the broker, without an AdCfg. The step lengths below are built
  // on this 5.
  FBAdBroker::InitMob(5);
  ADUnitBase* banner = make(AD_CHANNEL::FACEBOOK, AD_TYPE::BANNER);
  // The banner's refresh hangs on a single entry in this shared list, which Dispose has to take
  // out again.
  EXPECT_EQ(ADUtil::calleeMainTicker.size(), 1u);
  banner->ShowBanner();
  step(1);                                      // loaded after half a second
  EXPECT_EQ(collectedCount("ad_request"), 0u);  // the first load is the library's own
  // The clock is now at 5.4 s. The load came at 0.5 s, so the refresh is due at 5.5 s and must not
  // have happened yet.
  step(4.4);
  EXPECT_EQ(collectedCount("ad_request"), 0u);
  step(0.6);  // 5 s after the load: it asks again, and is answered half a second later
  EXPECT_EQ(collectedCount("ad_request"), 1u);
  // The reload was answered at about 6.0 s, which puts the next request at about 11.0 s; this step
  // ends at 11.5 s, so exactly one more is counted.
  step(5.5);
  EXPECT_EQ(collectedCount("ad_request"), 2u);
  EXPECT_TRUE(engine.world().find("ad layer/banner"));
  banner->Dispose();
  EXPECT_EQ(ADUtil::calleeMainTicker.size(), 0u);
  // Eleven seconds cover two full intervals, so a ticker left behind by Dispose would raise the
  // count.
  step(11);
  EXPECT_EQ(collectedCount("ad_request"), 2u);
  EXPECT_EQ(engine.world().find("ad layer/banner"), nullptr);
  // The interval is static and would otherwise carry the 5 into later tests.
  FBAdBroker::InitMob(0);
}

TEST_F(ADPlatformImpTest, ABannerHiddenIsMadeAnewAndShowsAgainOnRequest) {
  auto* banner = dynamic_cast<GgoBannerView*>(make(AD_CHANNEL::GOOGLE, AD_TYPE::BANNER));
  ASSERT_TRUE(banner);
  banner->ShowBanner();
  step(1);
  EXPECT_TRUE(engine.world().find("ad layer/banner"));
  banner->HideBanner();
  step(0.1);
  // Hiding takes the banner's object out of the world, yet the view already holds a new banner, as
  // hasBanner shows. That one stays out of sight until ShowBanner is called.
  EXPECT_EQ(engine.world().find("ad layer/banner"), nullptr);
  EXPECT_TRUE(banner->hasBanner());
  banner->ShowBanner();
  step(1);
  EXPECT_TRUE(engine.world().find("ad layer/banner"));
}

TEST_F(ADPlatformImpTest, GooglePaidEventsReportRevenueInCurrencyUnits) {
  ADUnitBase* video = make(AD_CHANNEL::GOOGLE, AD_TYPE::VIDEO);
  ADUnitBase* inter = make(AD_CHANNEL::GOOGLE, AD_TYPE::INTERSTITIAL, "unit-2");
  video->Request(false, -1);
  inter->Request(false, -1);
  step(1);
  video->Show();
  // The first show gets its 13 seconds before the second begins, so the two reports come in the
  // order of the shows: reward, then inter. One micro is a millionth, so 2500 / 1,000,000 gives
  // 0.002500.
  step(13);
  inter->Show();
  step(13);
  // The sandbox pays 2500 micros of EUR a show.
  EXPECT_EQ(revenue, (Heard{"0.002500 EUR reward admob", "0.002500 EUR inter admob"}));
}

class FailingOnScreenTest : public testing::AdapterTest {
 protected:
  // Static because it is called in the constructor's initializer list, before the base class and
  // its members exist.
  static nlohmann::json failingVideos() {
    nlohmann::json doc = eng::adsim::testing::certainSandbox(true);
    // A value of 1.0 makes the failure certain, so the test does not depend on a random draw.
    doc["networks"]["fb"]["ads"]["rewarded"]["show_error"] = 1.0;
    return doc;
  }
  FailingOnScreenTest() : AdapterTest(failingVideos()) {}
};

TEST_F(FailingOnScreenTest, AnAudienceVideoFailingOnScreenIsReportedToTheCollectorNotAsAnErrorAndEndsItsShow) {
  ADUnitBase* video = make(AD_CHANNEL::FACEBOOK, AD_TYPE::VIDEO);
  video->Request(false, -1);
  step(1);
  video->Show();
  step(2);
  // Fatal, because the record is looked up and dereferenced below.
  ASSERT_EQ(collectedCount("ad_error"), 1u);
  const auto error = std::ranges::find(collected, std::string("ad_error"), &AdDataRecord::strEvent);
  ASSERT_NE(error, collected.end());
  const AdDataRecord& r = *error;
  EXPECT_EQ(r.strEvent, "ad_error");
  EXPECT_EQ(r.source, "facebook");
  EXPECT_EQ(r.unit, "code-1");
  EXPECT_EQ(r.reason, "Ad failed while showing");
  // A negative load time cannot be a measured one, so whoever reads these records must not average
  // it in.
  EXPECT_EQ(r.loadSec, -1.0);
  EXPECT_EQ(r.game, -1);
  EXPECT_EQ(r.fcnt, 0);
  EXPECT_EQ(r.ftotal, 0);
  EXPECT_EQ(r.scene, "");
  EXPECT_EQ(r.group, "");
  EXPECT_FALSE(video->showing()) << "the show ends as the video leaves the screen";
  EXPECT_EQ(collectedCount("ad_error"), 1u);
  EXPECT_FALSE(offMain);
}

// The listener is called with a placement name, and the unit has to drop whatever is not for its
// own, here "video". Otherwise one unit would report the loads, clicks and failures of another.
TEST_F(ADPlatformImpTest, TheEngineMakersUnitsIgnoreAnswersForOtherPlacements) {
  auto* unit = dynamic_cast<EngineAdsInterstitialAd*>(make(AD_CHANNEL::ENGINEADS, AD_TYPE::INTERSTITIAL, "video"));
  ASSERT_TRUE(unit);
  EngineAdsListener& l = unit->listener();
  using namespace eng::adsim;
  l.onAdLoaded("rewardedVideo");
  l.onAdFailedToLoad("other", EngineAdsLoadError::NoFill, "no");
  l.onShowStart("other");
  l.onShowClick("other");
  l.onShowComplete("other", EngineAdsCompletion::Completed);
  l.onShowFailure("other", EngineAdsShowError::NotReady, "no");
  // Answers reach heard only once the queue is drained. Without this, an empty list would prove
  // nothing.
  drain();
  EXPECT_TRUE(heard.empty());
  // The same path with the matching placement: exactly one click shows that the listener works and
  // that none of the foreign answers arrived late.
  l.onShowClick("video");
  drain();
  EXPECT_EQ(heard, Heard{"click"});
}

TEST_F(ADPlatformImpTest, PangleRequestsDescribeTheirSlots) {
  auto* inter = dynamic_cast<TTAdInterstitialAd*>(make(AD_CHANNEL::TTADS, AD_TYPE::INTERSTITIAL, "slot-i"));
  auto* video = dynamic_cast<TTAdRewardVideoAd*>(make(AD_CHANNEL::TTADS, AD_TYPE::VIDEO, "slot-v"));
  ASSERT_TRUE(inter && video);
  const eng::adsim::TtAdSlot& i = inter->slot();
  EXPECT_EQ(i.codeId, "slot-i");
  EXPECT_TRUE(i.supportDeepLink);
  EXPECT_EQ(i.imageWidth, 1080);
  EXPECT_EQ(i.imageHeight, 1920);
  EXPECT_EQ(i.orientation, eng::adsim::TtOrientation::Horizontal);
  const eng::adsim::TtAdSlot& v = video->slot();
  EXPECT_EQ(v.codeId, "slot-v");
  EXPECT_EQ(v.rewardName, "reward");
  EXPECT_EQ(v.rewardAmount, 1);
  EXPECT_EQ(v.userId, "1");
  EXPECT_EQ(v.mediaExtra, "media_extra");
  EXPECT_EQ(v.orientation, eng::adsim::TtOrientation::Vertical);
  // Showing with nothing loaded.
  video->Show();
  step(0.1);
  // The video was never requested, so Show has nothing to present. The failure is heard as an
  // error rather than dropped, which lets the caller move on.
  EXPECT_EQ(heard, Heard{"error:show failed"});
}

TEST_F(ADPlatformImpTest, WithoutTheNetworksTheAdaptersDoNothing) {
  // Takes the networks away from the adapters. Units can still be made, and Request and ShowBanner
  // have to return quietly, also where the type is not a banner.
  AdNetworks::Use(nullptr);
  for (auto [channel, type] : {std::pair{AD_CHANNEL::GOOGLE, AD_TYPE::VIDEO},
                               {AD_CHANNEL::FACEBOOK, AD_TYPE::BANNER},
                               {AD_CHANNEL::TTADS, AD_TYPE::VIDEO},
                               {AD_CHANNEL::ENGINEADS, AD_TYPE::VIDEO}}) {
    ADUnitBase* unit = make(channel, type);
    ASSERT_TRUE(unit);
    unit->Request(false, -1);
    unit->ShowBanner();
  }
  step(2);
  EXPECT_FALSE(sim->presenter().fullScreen());
  // The choice of networks is shared beyond this test, so the fixture's own are put back.
  AdNetworks::Use(sim.get());
}

}  // namespace
}  // namespace glyph
