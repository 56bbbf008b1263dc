#include "analytics/statistics_controller.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "analytics/network_utils.h"
#include "analytics/tiktok_business.h"
#include "infra/main_thread_dispatcher.h"
#include "platform/net/http_client.h"
#include "platform/os/fake_os.h"
#include "platform/sim/recording_analytics.h"
#include "platform/sim/recording_marketing.h"
#include "platform/sim/recording_social.h"
#include "platform/store/memory_store.h"
#include "platform/store/settings.h"
#include "tests/support/frame_world.h"

namespace glyph {
namespace {

using namespace std::chrono_literals;
using std::chrono::sys_days;
using std::chrono::sys_seconds;

// The test's time zone: nine hours ahead of UTC, so that local midnight and
// UTC midnight fall on different instants.
constexpr std::chrono::seconds kZone = 9h;
// A local wall-clock time in that zone.
sys_seconds localTime(std::chrono::year_month_day day, std::chrono::seconds timeOfDay) {
  // Subtracting the offset turns local time into UTC: Tuesday 00:30 local becomes Monday 15:30
  // UTC.
  return sys_days(day) + timeOfDay - kZone;
}
constexpr std::chrono::year_month_day kMonday{std::chrono::year(2024), std::chrono::January, std::chrono::day(8)};

// Answers every GET at once with the same response.
class CannedHttp final : public eng::HttpClient {
 public:
  eng::HttpResponse answer{200, R"({"status":0})", ""};
  std::vector<std::string> urls;
  void get(std::string url, Completion done) override {
    urls.push_back(std::move(url));
    // The callback runs inside get(), so the answer must be set before the request is made; the
    // URL has been recorded by then.
    done(answer);
  }
};

void post(std::function<void()> action, float delay) { MainThreadDispatcher::Enqueue(std::move(action), delay); }

// One run of the app: a fresh world with the event log and the stand-ins,
// over the store and the wall clock that survive restarts.
struct AppRun {
  struct Options {
    bool socialSucceeds = true;
    std::string deferredLink;
    std::string trackerAppId = "glyph12345";
  };

  // The initializers pass references to members such as fw, http, os and marketing, so these must
  // stay declared above the members that take them. The marketing work runner calls its work at
  // once, which leaves nothing pending on another thread.
  AppRun(eng::KeyValueStore& store, EventClock& wall, eng::Settings& settings, Options options)
      : analytics({{}, eng::DependencyStatus::Available, 0.5f}, post),
        social({{}, options.socialSucceeds, 0.2f, options.deferredLink}, post),
        marketing(std::filesystem::path()),
        tiktok(marketing, fw.log, [](std::function<void()> work) { work(); }),
        network({"https", "tracker.test", ""},
                {http, os, fw.log, fw.clock, [](eng::Routine r) { MainThreadDispatcher::Enqueue(std::move(r)); }, {}}) {
    eng::Services& s = fw.world.services();
    s.provide<eng::KeyValueStore>(store);
    s.provide(wall);
    s.provide(settings);
    s.provide<eng::OsServices>(os);
    s.provide<eng::AnalyticsService>(analytics);
    s.provide<eng::SocialService>(social);
    s.provide(tiktok);
    s.provide(network);
    // The app id is set while the holder is still outside the world, and the services are provided
    // above, so the controller finds both in place when adopt() brings it in.
    auto holder = std::make_unique<eng::SceneObject>("events");
    events = &holder->add<StatisticsController>();
    events->appIdAndroid = options.trackerAppId;
    fw.world.adopt(std::move(holder));
  }
  ~AppRun() {
    // Ends the run: the queue's leftovers become routines of this world's
    // dispatcher and die with it, so nothing reaches the next run.
    for (int i = 0; i < 20 && MainThreadDispatcher::pendingCount() > 0; ++i) fw.frame();
    for (std::size_t i = 0; i < fw.world.rootCount(); ++i) fw.world.root(i).destroy();
    fw.world.flushDestroyed();
  }

  // Long enough for every stand-in's start-up to complete.
  void settle() { fw.frames(8); }

  // The delivered events' names, in order.
  std::vector<std::string> eventNames() const {
    std::vector<std::string> names;
    for (const std::string& line : analytics.lines()) {
      auto j = nlohmann::json::parse(line);
      if (j["kind"] == "event") names.push_back(j["name"]);
    }
    return names;
  }
  nlohmann::json lastEvent(std::string_view name) const {
    // Stays null when no event has the name, which callers test with is_null(); otherwise later
    // matches overwrite earlier ones, so the newest wins.
    nlohmann::json found;
    for (const std::string& line : analytics.lines()) {
      auto j = nlohmann::json::parse(line);
      if (j["kind"] == "event" && j["name"] == name) found = j;
    }
    return found;
  }
  std::vector<std::string> userProperties() const {
    std::vector<std::string> props;
    for (const std::string& line : analytics.lines()) {
      auto j = nlohmann::json::parse(line);
      if (j["kind"] == "user_property")
        props.push_back(j["name"].get<std::string>() + "=" + j["value"].get<std::string>());
    }
    return props;
  }

  testing::FrameWorld fw;
  eng::LogCapture capture{fw.log};
  eng::FakeOs os;
  CannedHttp http;
  eng::RecordingAnalytics analytics;
  eng::RecordingSocial social;
  eng::RecordingMarketing marketing;
  TiktokBusiness tiktok;
  NetworkUtils network;
  StatisticsController* events = nullptr;
};

class StatisticsControllerTest : public ::testing::Test {
 protected:
  // Settings are loaded from a real file. The process id in its name keeps test processes running
  // side by side from overwriting each other's file, and it can be removed as soon as load()
  // returns.
  StatisticsControllerTest() {
    log.setEchoToStderr(false);
    const auto file =
        std::filesystem::temp_directory_path() / ("glyph_events_settings_" + std::to_string(::getpid()) + ".json");
    std::ofstream(file) << R"({"tiktok_app_id": "7312345678901234567"})";
    settings = eng::Settings::load(file, {}, log);
    std::filesystem::remove(file);
  }

  // A new start of the app; the previous run ends first.
  void start(AppRun::Options options = {}) {
    // The old run must be gone before the new one is built. make_unique alone would construct the
    // new controller while the old one still held the instance, and a later controller does not
    // replace the first.
    run.reset();
    run = std::make_unique<AppRun>(store, wall, settings, std::move(options));
  }
  AppRun& app() { return *run; }

  eng::Log log;
  eng::Settings settings;
  eng::MemoryStore store;
  // The wall clock reads this variable on each call, so assigning to it moves time for the current
  // run as well as for later ones.
  sys_seconds now = localTime(kMonday, 10h);
  EventClock wall{[this] { return std::chrono::system_clock::time_point(now); }, EventClock::fixedZone(kZone)};
  // Declared last so that it is destroyed first, while the store, settings and clock it refers to
  // still exist.
  std::unique_ptr<AppRun> run;
};

TEST_F(StatisticsControllerTest, EventsBeforeReadinessArriveLaterInOrderWithTheirParameters) {
  start();
  StatisticsController* events = StatisticsController::Instance();
  ASSERT_EQ(events, app().events);
  events->LogEventWithParam("level_end", EventParams{}.add("stage", 4).add("time", 12.5f));
  events->LogEvent("second");
  // No frame has run since the start, so the service is not ready and both events must still be
  // held back.
  EXPECT_TRUE(app().eventNames().empty());
  app().settle();
  EXPECT_EQ(app().eventNames(), (std::vector<std::string>{"level_end", "second"}));
  const nlohmann::json params = app().lastEvent("level_end")["params"];
  ASSERT_EQ(params.size(), 2u);
  EXPECT_EQ(params[0]["name"], "stage");
  EXPECT_EQ(params[0]["int"], 4);
  EXPECT_EQ(params[1]["name"], "time");
  // 12.5 has an exact binary form, so the float survives widening to double and can be compared
  // for equality.
  EXPECT_EQ(params[1]["double"], 12.5);
}

TEST_F(StatisticsControllerTest, LaterCopyDoesNotReplaceTheInstanceAndPassesEventsOn) {
  start();
  auto& copy = app().fw.world.create("second events").add<StatisticsController>();
  EXPECT_EQ(StatisticsController::Instance(), app().events);
  // The copy has no service of its own, so the event logged through it can arrive only by way of
  // the first instance.
  EXPECT_EQ(copy.firebase(), nullptr);
  copy.LogEventWithParam("via_copy");
  app().settle();
  EXPECT_EQ(app().eventNames(), (std::vector<std::string>{"via_copy"}));
  // The second controller must not take the shared dispatcher down with it.
  EXPECT_TRUE(MainThreadDispatcher::Exists());
}

TEST_F(StatisticsControllerTest, RevenueIsSummedUntilItPassesTwoCents) {
  start();
  app().settle();
  StatisticsController& events = *app().events;
  events.LogAdRevenue(0.015f, "USD", "inter", "admob", "");
  EXPECT_TRUE(app().eventNames().empty());
  // Below the threshold the amount is kept in the store instead of being sent. An entry is "|",
  // the amount, a comma and a letter for the ad type: i for inter, b for banner, o for splash.
  EXPECT_EQ(store.getString("ad_revenue_detail_cache"), "|0.015,i");
  events.LogAdRevenue(0.006f, "USD", "reward", "admob", "");
  const nlohmann::json revenue = app().lastEvent("vant_ad_revenue");
  ASSERT_FALSE(revenue.is_null());
  EXPECT_EQ(revenue["params"][0]["name"], "value");
  // The sum is 0.021, above 0.02, so one event carries both amounts. The expected value is added
  // in float and then widened, because adding in double would give slightly different digits.
  EXPECT_EQ(revenue["params"][0]["double"], static_cast<double>(0.015f + 0.006f));
  EXPECT_EQ(revenue["params"][1]["string"], "USD");
  // The fallbacks -1 and "x" tell a value that was written as zero or empty from a key that is
  // missing.
  EXPECT_EQ(store.getFloat("ad_revenue_cache", -1.0f), 0.0f);
  EXPECT_EQ(store.getString("ad_revenue_detail_cache", "x"), "");

  // 0.01 + 0.01 sums to 0.02 exactly in float, which is not more than 0.02.
  events.LogAdRevenue(0.01f, std::nullopt, "banner");
  events.LogAdRevenue(0.01f, std::nullopt, "splash");
  // Still the one event from before: exactly 0.02 does not trigger another, and the next 0.001
  // does.
  EXPECT_EQ(app().eventNames().size(), 1u);
  EXPECT_EQ(store.getString("ad_revenue_detail_cache"), "|0.01,b|0.01,o");
  events.LogAdRevenue(0.001f, std::nullopt, "native");
  EXPECT_EQ(app().lastEvent("vant_ad_revenue")["params"][1]["string"], "unknown");
}

TEST_F(StatisticsControllerTest, ThirdAndTenthStartsAreCounted) {
  std::vector<std::vector<std::string>> perStart;
  for (int i = 0; i < 11; ++i) {
    start();
    app().settle();
    perStart.push_back(app().eventNames());
  }
  for (int i = 0; i < 11; ++i) {
    std::vector<std::string> expected;
    // i counts from zero, so index 2 is the third start and index 9 the tenth. The other starts
    // must log nothing at all, the eleventh included.
    if (i == 2) expected = {"open_time_three"};
    if (i == 9) expected = {"open_time_ten"};
    EXPECT_EQ(perStart[static_cast<std::size_t>(i)], expected) << "start " << i + 1;
  }
  EXPECT_EQ(store.getInt("uac_open_times"), 11);
}

// First open late on a Monday, local time; the later start is shortly after
// local midnight on Tuesday (still Monday in UTC), on Thursday, or a week on.
TEST_F(StatisticsControllerTest, RetentionCountsLocalDaysSinceTheFirstOpen) {
  struct Case {
    const char* what;
    sys_seconds later;
    std::vector<std::string> expected;
  };
  // Tuesday 00:30 is one hour after the first open at Monday 23:30, yet it counts as day one
  // because calendar days are compared, not elapsed hours. Three days on still lies within the
  // week; seven days on does not.
  const Case cases[] = {
      {"tuesday", localTime(sys_days(kMonday) + std::chrono::days(1), 30min), {"retention_day1", "retention_week"}},
      {"thursday", localTime(sys_days(kMonday) + std::chrono::days(3), 8h), {"retention_week"}},
      {"next monday", localTime(sys_days(kMonday) + std::chrono::days(7), 8h), {}},
  };
  for (const Case& c : cases) {
    // Without an empty store the next case would keep the first-open time of the previous one.
    store.removeAll();
    now = localTime(kMonday, 23h + 30min);
    start();
    app().settle();
    EXPECT_EQ(store.getInt("uac_first_open_time"), static_cast<int>(now.time_since_epoch().count()));
    now = c.later;
    start();
    app().settle();
    EXPECT_EQ(app().eventNames(), c.expected) << c.what;
  }
}

TEST_F(StatisticsControllerTest, MilestoneCountersFollowTheLocalDay) {
  start();
  app().settle();
  StatisticsController& events = *app().events;
  const EventParams interShow{{"ad_type", "inter"}, {"position", "game_finish"}, {"event_type", "show"}};
  for (int i = 0; i < 9; ++i) events.LogEventWithParam("vant_ad_event", interShow);
  // The first nine shows already raise smaller milestones, so the position is remembered and only
  // what the tenth show adds is compared. Milestone events come before the event that caused them.
  const std::size_t before = app().eventNames().size();
  events.LogEventWithParam("vant_ad_event", interShow);
  const std::vector<std::string> all = app().eventNames();
  const std::vector<std::string> tenth(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
  EXPECT_EQ(tenth, (std::vector<std::string>{"inter10", "oneday_10inter", "vant_ad_event"}));
  EXPECT_EQ(std::count(all.begin(), all.end(), "oneday_2inter"), 1);
  events.LogEventWithParam("vant_ad_event", EventParams{{"ad_type", "inter"}, {"event_type", "click"}});
  // A click is not a show, so the total stays at 10.
  EXPECT_EQ(events.uac25Record().totalInters, 10);

  for (int i = 0; i < 3; ++i) events.LogEventWithParam("game_start", EventParams{{"level", i + 1}});
  const std::vector<std::string> afterLevels = app().eventNames();
  EXPECT_EQ(afterLevels.back(), "game_start");
  // The third level start of the day puts its milestone just ahead of the game_start itself.
  EXPECT_EQ(afterLevels[afterLevels.size() - 2], "oneday_3level");

  for (int i = 0; i < 5; ++i)
    events.LogEventWithParam("vant_ad_event", EventParams{{"ad_type", "reward"}, {"event_type", "show"}});
  const std::vector<std::string> afterRewards = app().eventNames();
  EXPECT_EQ(std::vector<std::string>(afterRewards.end() - 3, afterRewards.end()),
            (std::vector<std::string>{"reward5", "oneday_5reward", "vant_ad_event"}));
  // Compared as text, so the names and order of the stored fields are fixed too; a rename would
  // make counters already in a store unreadable under the old name.
  EXPECT_EQ(store.getString("uac_25_record"),
            R"({"dateStr":"2024-01-08","dailyLevels":3,"dailyInters":10,"dailyRewards":5,"totalInters":10,)"
            R"("totalRewards":5})");

  // Stored, and read back by the next start; a new day restarts the daily
  // counters only.
  now += 24h;
  start();
  app().settle();
  // Loading does not reset yesterday's daily count; that happens once the first event of the new
  // day is counted, as the date check below shows.
  EXPECT_EQ(app().events->uac25Record().dailyInters, 10);
  for (int i = 0; i < 10; ++i) app().events->LogEventWithParam("vant_ad_event", interShow);
  const std::vector<std::string> names = app().eventNames();
  // The recorder belongs to this run, so just the second day's events are counted here. Both
  // ten-show events come again, while the total runs on from 10 to 20.
  EXPECT_EQ(std::count(names.begin(), names.end(), "inter10"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "oneday_10inter"), 1);
  EXPECT_EQ(app().events->uac25Record().dateStr, "2024-01-09");
  EXPECT_EQ(app().events->uac25Record().totalInters, 20);
}

TEST_F(StatisticsControllerTest, UnreadableCountersStartAfreshDatedToday) {
  store.setString("uac_25_record", "{not json");
  start();
  // No settle() is needed, since the record is read, or replaced by a fresh one, before start()
  // returns.
  EXPECT_EQ(app().events->uac25Record(), UAC25Record::fresh("2024-01-08"));
}

TEST_F(StatisticsControllerTest, DeepLinkAttributesOnceWithDefaults) {
  AppRun::Options linked;
  // The link names its source as ads, but the test expects "fb" and "cpc" to be stored: the
  // campaign alone is taken from the link.
  linked.deferredLink = "https://fb.me/open?utm_campaign=spring&utm_source=ads";
  start(linked);
  app().settle();
  EXPECT_EQ(store.getString("campaign"), "spring");
  EXPECT_EQ(store.getString("source"), "fb");
  EXPECT_EQ(store.getString("medium"), "cpc");
  EXPECT_EQ(app().userProperties(),
            (std::vector<std::string>{"utm_campaign=spring", "utm_source=fb", "utm_medium=cpc"}));
  const nlohmann::json confirm = app().lastEvent("custom_attribution_confirm");
  ASSERT_FALSE(confirm.is_null());
  std::vector<std::string> names;
  for (const auto& p : confirm["params"]) names.push_back(p["name"]);
  EXPECT_EQ(names, (std::vector<std::string>{"campaign", "source", "medium", "delay"}));
  EXPECT_GT(confirm["params"][3]["double"].get<double>(), 0.0);

  // A campaign is already stored, so neither the new campaign nor the medium of this link may
  // replace anything, and no user property is sent a second time.
  app().social.deliverDeepLink("https://fb.me/open?utm_campaign=autumn&medium=banner");
  app().fw.frame();
  EXPECT_EQ(store.getString("campaign"), "spring");
  EXPECT_EQ(store.getString("medium"), "cpc");
  EXPECT_EQ(app().userProperties().size(), 3u);
}

TEST_F(StatisticsControllerTest, DeepLinkWithoutCampaignChangesNothing) {
  start();
  app().settle();
  app().social.deliverDeepLink("https://fb.me/open?utm_source=ads&medium=banner");
  app().fw.frame();
  // has() is used because a missing key and an empty text would look the same through getString().
  EXPECT_FALSE(store.has("campaign"));
  EXPECT_FALSE(store.has("source"));
  EXPECT_TRUE(app().userProperties().empty());
}

TEST_F(StatisticsControllerTest, SocialServiceStartsAndItsCoverPausesTheGame) {
  start();
  app().settle();
  EXPECT_NE(app().social.lines().size(), 0u);
  bool startEvent = false;
  // Lines without a name read as an empty text through the fallback, so they are passed over
  // instead of failing the lookup.
  for (const std::string& line : app().social.lines())
    if (nlohmann::json::parse(line).value("name", "") == "start") startEvent = true;
  EXPECT_TRUE(startEvent);
  app().social.setGameShown(false);
  // Hiding the game stops the scaled clock and showing it again restores normal speed.
  EXPECT_EQ(app().fw.clock.timeScale(), 0.0f);
  app().social.setGameShown(true);
  EXPECT_EQ(app().fw.clock.timeScale(), 1.0f);
}

TEST_F(StatisticsControllerTest, FailedSocialStartFetchesNoLinks) {
  AppRun::Options failing;
  failing.socialSucceeds = false;
  // A usable link is supplied on purpose: with it in place, the missing campaign can be put down
  // to the failed start.
  failing.deferredLink = "https://fb.me/open?utm_campaign=spring";
  start(failing);
  app().settle();
  EXPECT_TRUE(app().capture.contains("Failed to Initialize the Facebook SDK"));
  EXPECT_FALSE(store.has("campaign"));
}

// Four starts share one store: no app id, a refused report, an accepted one, and one that has
// nothing left to report. The stored flag links them and may turn to 1 only after an acceptance.
TEST_F(StatisticsControllerTest, FirstOpenIsReportedUntilItSucceeds) {
  AppRun::Options noTrackerId;
  noTrackerId.trackerAppId = "";
  start(noTrackerId);
  EXPECT_TRUE(app().capture.contains("appid not configured!"));
  EXPECT_TRUE(app().os.pendingAdvertisingRequests.empty());

  start();
  // Setting the answer after start() is early enough, because the GET waits for the advertising
  // id, which is supplied below.
  app().http.answer = {200, R"({"status":3})", ""};
  EXPECT_TRUE(app().capture.contains("will log first open"));
  app().os.answerAdvertisingRequests({"ad-id-1", true, ""});
  app().settle();
  ASSERT_EQ(app().http.urls.size(), 1u);
  EXPECT_NE(app().http.urls[0].find("/tracker/firstopen/glyph12345?"), std::string::npos);
  EXPECT_TRUE(app().capture.contains("firstopen log result is:False"));
  // Status 3 is a readable answer but not an acceptance, so the flag stays 0 and the next start
  // tries again.
  EXPECT_EQ(store.getInt("first_open_logged"), 0);

  start();
  app().os.answerAdvertisingRequests({"ad-id-1", true, ""});
  app().settle();
  EXPECT_EQ(store.getInt("first_open_logged"), 1);

  start();
  EXPECT_TRUE(app().os.pendingAdvertisingRequests.empty());
  // The second way into the report must respect the flag as well, so even with an id in hand no
  // URL is requested.
  app().events->logFirstOpenATT("idfa-1");
  app().settle();
  EXPECT_TRUE(app().http.urls.empty());
}

TEST_F(StatisticsControllerTest, GameplayEventsReachTheMarketingServiceAsJsonText) {
  start();
  app().settle();
  app().events->LogEventWithParam("game_start", EventParams{{"level", 3}, {"mode", "normal"}});
  app().events->LogEventWithParam("game_finish", EventParams{{"level", 3}, {"won", true}});
  // Reaches analytics like the others but has no counterpart in the tracked list below, so it must
  // not go to the marketing service.
  app().events->LogEventWithParam("game_video_button_click");
  // Text that is not UTF-8 is replaced on the way, not thrown on: the entry
  // point never fails.
  EXPECT_NO_THROW(app().events->LogEventWithParam("game_start", EventParams{{"level", "4\xFF"}}));
  EXPECT_EQ(app().eventNames().back(), "game_start");
  std::vector<std::string> tracked;
  nlohmann::json init;
  for (const std::string& line : app().marketing.lines()) {
    // The init line carries the ids and is kept apart. Event lines without properties fall back to
    // a null value, which prints as "null" in the login entry.
    auto j = nlohmann::json::parse(line);
    if (j["kind"] == "init") init = j;
    if (j["kind"] == "event")
      tracked.push_back(j["name"].get<std::string>() + " " + j.value("properties", nlohmann::json()).dump());
  }
  EXPECT_EQ(init["app_id"], "com.glyph.puzzle");
  EXPECT_EQ(init["tracker_app_id"], "7312345678901234567");
  // The byte FF cannot occur in UTF-8 and arrives as EF BF BD, the encoding of the replacement
  // character U+FFFD.
  EXPECT_EQ(tracked, (std::vector<std::string>{"login null", R"(achieve_level {"level":3,"mode":"normal"})",
                                               R"(unlock_achievement {"level":3,"won":true})",
                                               "achieve_level {\"level\":\"4\xEF\xBF\xBD\"}"}));
}

TEST_F(StatisticsControllerTest, NetstateGoesStraightToTheServiceWithItsThreeParameters) {
  start();
  app().settle();
  app().events->setAdLibraryVersion("3.2.1");
  app().events->LogAdNetstate("wifi", 0.75);
  // Read without running a frame in between, so the event must have been handed to the service
  // within the call itself.
  const nlohmann::json e = app().lastEvent("ad_netstate");
  ASSERT_FALSE(e.is_null());
  // The parameters are a JSON array, so their order is checked along with their names and types.
  EXPECT_EQ(e["params"], nlohmann::json::parse(R"([{"name":"value","double":0.75},{"name":"ad_state","string":"wifi"},
                                                   {"name":"version","string":"3.2.1"}])"));
}

}  // namespace
}  // namespace glyph
