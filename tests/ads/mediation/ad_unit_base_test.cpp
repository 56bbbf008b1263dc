// The unit base: what each notification does to the unit's state and what it
// reports, that nothing changes before the main thread takes it, and that a
// notification for a unit that is gone does nothing.
#include "ads/mediation/ad_unit_base.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "ads/mediation/ad_util.h"
#include "tests/ads/mediation/fake_main_thread.h"
#include "tests/ads/mediation/fake_unit.h"

namespace glyph {
namespace {

using testing::FakeMainThread;
using testing::FakeUnit;

// ADUtil is static state shared by the whole test program, so each test resets it on both sides. A
// notification's effects can be seen in two places: records holds what is reported as data, heard
// what the unit's listener is told.
class ADUnitBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ADUtil::Reset();
    // The post hook puts actions in a queue instead of running them, so a test decides with
    // main.drain() when the main thread takes its notifications.
    ADUtil::Init(
        nullptr, 1080, 1920, 480, [this](ADUtil::MainAction a) { main.post(std::move(a)); }, nullptr,
        [this](const AdDataRecord& r) { records.push_back(r); }, "FI", 160, false);
    // These values come back in the checks below: records carry the channel name as source, the
    // code as unit, and the scene and group.
    unit.InitUint({.adChannel = AD_CHANNEL::GOOGLE,
                   .adType = AD_TYPE::VIDEO,
                   .key = "net-id-1",
                   .code = "g_reward_1",
                   .scene = "main_reward",
                   .group = "top"});
    unit.SetListener([this](ADUnitBase&, UnitEvent e, std::string_view) { heard.push_back(e); });
  }
  // The hooks given to Init capture this fixture, so they must be dropped before it is destroyed.
  void TearDown() override { ADUtil::Reset(); }

  FakeMainThread main;
  std::vector<AdDataRecord> records;
  std::vector<UnitEvent> heard;
  FakeUnit unit;
};

TEST_F(ADUnitBaseTest, TakesItsRecord) {
  EXPECT_EQ(unit._key(), "net-id-1");
  EXPECT_EQ(unit._code(), "g_reward_1");
  EXPECT_EQ(unit.strCh(), "google");
  EXPECT_EQ(unit.info().adType, AD_TYPE::VIDEO);
  EXPECT_FALSE(unit.isAvaiable());
  EXPECT_FALSE(unit.showing());
}

// Follows one load from request to fill. The first argument, true, appears as the reason "backup";
// the second, 7, is the game number, which the unit keeps and repeats in the later ad_loaded
// record.
TEST_F(ADUnitBaseTest, RequestReportsThenLoads) {
  ADUtil::FeedClock(10.0);
  unit.Request(true, 7);
  EXPECT_EQ(unit.loadCalls, 1);
  EXPECT_TRUE(unit.loading());
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].strEvent, "ad_request");
  EXPECT_EQ(records[0].reason, "backup");
  EXPECT_EQ(records[0].game, 7);
  // ftotal already includes the load being requested, while fcnt moves only on a fill; both stand
  // at 1 once the ad has arrived.
  EXPECT_EQ(records[0].ftotal, 1);
  EXPECT_EQ(records[0].scene, "main_reward");
  EXPECT_EQ(records[0].group, "top");

  // Moves the clock from 10.0 to 12.5 while the load runs, which is where the 2.5 seconds of
  // loadSec come from.
  ADUtil::FeedClock(12.5);
  unit.OnLoaded();
  EXPECT_FALSE(unit.isAvaiable()) << "nothing changes before the main thread takes the notification";
  main.drain();
  EXPECT_TRUE(unit.isAvaiable());
  EXPECT_TRUE(unit.IsUnitAvaiable());
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].strEvent, "ad_loaded");
  EXPECT_DOUBLE_EQ(records[1].loadSec, 2.5);
  EXPECT_EQ(records[1].game, 7);
  EXPECT_EQ(records[1].fcnt, 1);
  EXPECT_EQ(records[1].ftotal, 1);
}

// One notification on a unit in a given state: the state after it and the
// event reported.
struct NotificationCase {
  const char* name;
  bool loading;  // the unit has a load running
  bool loaded;   // the unit holds a loaded ad
  bool showing;  // the unit is on screen
  // A plain function pointer is enough because the lambdas in the table capture nothing.
  void (*notify)(ADUnitBase&);
  const char* reported;  // "" for no report
  bool availableAfter;
  bool showingAfter;
  bool loadingAfter;
};

// Each row sets at most one of the three starting flags. An error ends whatever was going on, be
// it a load, a held ad or a show. A fill during a show is reported but doesn't make the unit
// available while it is on screen. TimeOutAfterFill is the one silent row: the load it would end
// is already over.
const NotificationCase kNotificationCases[] = {
    {"LoadedWhileLoading", true, false, false, [](ADUnitBase& u) { u.OnLoaded(); }, "ad_loaded", true, false, false},
    {"LoadedUnasked", false, false, false, [](ADUnitBase& u) { u.OnLoaded(); }, "ad_loaded", true, false, false},
    {"LoadedWhileShowing", false, false, true, [](ADUnitBase& u) { u.OnLoaded(); }, "ad_loaded", false, true, false},
    {"ErrorWhileLoading", true, false, false, [](ADUnitBase& u) { u.OnError("NoFill"); }, "ad_error", false, false,
     false},
    {"ErrorWhileShowing", false, false, true, [](ADUnitBase& u) { u.OnError("show failed"); }, "ad_error", false, false,
     false},
    {"ErrorWhenLoaded", false, true, false, [](ADUnitBase& u) { u.OnError("expired"); }, "ad_error", false, false,
     false},
    {"TimeOutWhileLoading", true, false, false, [](ADUnitBase& u) { u.OnLoadTimeOut(); }, "ad_timeout", false, false,
     false},
    {"TimeOutAfterFill", false, true, false, [](ADUnitBase& u) { u.OnLoadTimeOut(); }, "", true, false, false},
    {"Impression", false, false, true, [](ADUnitBase& u) { u.OnImpression(); }, "ad_impression", false, true, false},
    {"Click", false, false, true, [](ADUnitBase& u) { u.OnClick(); }, "ad_click", false, true, false},
    {"Reward", false, false, true, [](ADUnitBase& u) { u.OnVideoReward(); }, "ad_reward", false, true, false},
    {"Close", false, false, true, [](ADUnitBase& u) { u.OnClose(); }, "ad_close", false, false, false},
};

class ADUnitNotificationTest : public ADUnitBaseTest, public ::testing::WithParamInterface<NotificationCase> {};

TEST_P(ADUnitNotificationTest, ChangesStateAndReports) {
  const NotificationCase& c = GetParam();
  // The starting state is reached through the unit's own calls, each building on the last. A
  // showing row runs LoadAd, OnLoaded, a drain and then Show; a loading row stops after LoadAd.
  if (c.loading || c.loaded || c.showing) unit.LoadAd();
  if (c.loaded || c.showing) {
    unit.OnLoaded();
    // Without this drain the fill would still be queued, and Show would meet a unit with no ad.
    main.drain();
  }
  if (c.showing) unit.Show();
  // Preparing a loaded or showing unit has itself produced an ad_loaded record and a Loaded event;
  // left in, they would spoil the counts of one below.
  records.clear();
  heard.clear();

  c.notify(unit);
  main.drain();

  EXPECT_EQ(unit.isAvaiable(), c.availableAfter);
  EXPECT_EQ(unit.showing(), c.showingAfter);
  EXPECT_EQ(unit.loading(), c.loadingAfter);
  if (std::string(c.reported).empty()) {
    EXPECT_TRUE(records.empty());
    EXPECT_TRUE(heard.empty()) << "the library hears only what the unit took in";
  } else {
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].strEvent, c.reported);
    EXPECT_EQ(records[0].source, "google");
    EXPECT_EQ(records[0].unit, "g_reward_1");
    EXPECT_EQ(heard.size(), 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ADUnitNotificationTest, ::testing::ValuesIn(kNotificationCases),
                         [](const auto& test) { return std::string(test.param.name); });

// Calling LoadAd directly skips the ad_request record that Request writes, so the error is the
// only record. The load counts in ftotal but, having brought no ad, not in fcnt.
TEST_F(ADUnitBaseTest, ErrorTextIsTheReason) {
  unit.LoadAd();
  unit.OnError("20001:no ad");
  main.drain();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].reason, "20001:no ad");
  EXPECT_EQ(records[0].fcnt, 0);
  EXPECT_EQ(records[0].ftotal, 1);
}

// The time-out is raised during the first load but taken only after the second has begun. It must
// be matched to the load it was raised for, or it would cut short a load that has just started.
TEST_F(ADUnitBaseTest, TimeOutOfAnEarlierLoadDoesNotEndTheNextOne) {
  unit.LoadAd();
  unit.OnLoadTimeOut();
  unit.LoadAd();
  main.drain();
  EXPECT_TRUE(unit.loading());
  EXPECT_TRUE(records.empty());
  // The same call, raised during the load that is still running, does end it.
  unit.OnLoadTimeOut();
  main.drain();
  EXPECT_FALSE(unit.loading());
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].strEvent, "ad_timeout");
  EXPECT_EQ(records[0].reason, "timeout");
}

TEST_F(ADUnitBaseTest, DisposedUnitIgnoresLaterNotifications) {
  unit.LoadAd();
  unit.OnLoaded();
  // Falls between the posting of the fill and its handling, so the queued action finds a disposed
  // unit and must neither change nor report anything.
  unit.Dispose();
  main.drain();
  EXPECT_FALSE(unit.isAvaiable());
  EXPECT_FALSE(unit.IsUnitAvaiable());
  EXPECT_TRUE(records.empty());
  EXPECT_TRUE(heard.empty());
  // A disposed unit can't be revived: a new request starts no load.
  unit.Request(false, -1);
  EXPECT_FALSE(unit.loading());
}

TEST_F(ADUnitBaseTest, NotificationForAUnitThatIsGoneDoesNothing) {
  auto gone = std::make_unique<FakeUnit>();
  bool heardGone = false;
  gone->SetListener([&](ADUnitBase&, UnitEvent, std::string_view) { heardGone = true; });
  gone->OnLoaded();
  gone->OnClose();
  gone.reset();
  // Both actions are still in the queue and do run, after the unit has been freed. They have to
  // notice that it is gone before touching it.
  EXPECT_EQ(main.drain(), 2);
  EXPECT_FALSE(heardGone);
  EXPECT_TRUE(records.empty());
}

TEST_F(ADUnitBaseTest, NotificationsFromOtherThreadsArriveInTheirOrderOnTheMainThread) {
  unit.LoadAd();
  std::thread network([this] {
    unit.OnLoaded();
    unit.OnImpression();
    unit.OnVideoReward();
    unit.OnClose();
  });
  // Joining first means that all four notifications are posted before the drain, and that the test
  // reads heard without racing the network thread.
  network.join();
  EXPECT_TRUE(heard.empty());
  main.drain();
  EXPECT_EQ(heard,
            (std::vector<UnitEvent>{UnitEvent::Loaded, UnitEvent::Impression, UnitEvent::Reward, UnitEvent::Close}));
}

// The first ShowBanner finds no ad and only starts a load; the test calls it again after the fill
// to put the banner on screen. In this test occupied() goes on and off together with showing().
TEST_F(ADUnitBaseTest, BannerBaseShowsWhenLoadedAndLoadsWhenNot) {
  unit.ShowBanner();
  EXPECT_EQ(unit.loadCalls, 1);
  EXPECT_FALSE(unit.showing());
  unit.OnLoaded();
  main.drain();
  unit.ShowBanner();
  EXPECT_TRUE(unit.showing());
  EXPECT_TRUE(unit.occupied());
  unit.HideBanner();
  EXPECT_FALSE(unit.showing());
  EXPECT_FALSE(unit.occupied());
}

// With no Init there is no post hook to queue with, so OnLoaded acts inside the call and no drain
// is needed.
TEST(ADUnitBaseWithoutInit, NotificationsRunAtOnce) {
  ADUtil::Reset();
  FakeUnit unit;
  unit.LoadAd();
  unit.OnLoaded();
  EXPECT_TRUE(unit.isAvaiable());
}

}  // namespace
}  // namespace glyph
