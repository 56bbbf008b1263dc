// The game brought up as the program does it: a headless engine on a data
// directory, the game session over the real assets and its real services,
// with the attribution tracker on 127.0.0.1 named in the player's settings.
#include "app/game/game_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "analytics/network_utils.h"
#include "analytics/statistics_controller.h"
#include "core/game_manager.h"
#include "infra/main_thread_dispatcher.h"
#include "platform/base/log.h"
#include "platform/runtime/engine.h"
#include "platform/sim/recording_analytics.h"
#include "platform/sim/recording_marketing.h"
#include "tests/platform/net/local_http_server.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {

constexpr float kStep = 0.05f;

// A tracker that accepts every first-open report and remembers what came.
class Tracker {
 public:
  struct Report {
    std::string appId;
    std::string deviceId;
  };

  Tracker()
      : server_([this](eng::testing::LocalHttpServer&, httplib::Server& s) {
          s.Get(R"(/tracker/firstopen/([^/?]+))", [this](const httplib::Request& req, httplib::Response& res) {
            {
              std::lock_guard lock(mutex_);
              reports_.push_back({req.matches[1], req.get_param_value("device_id")});
            }
            res.set_content(R"({"status":0})", "application/json");
          });
        }) {}

  std::string host() const { return "127.0.0.1:" + std::to_string(server_.port()); }
  std::vector<Report> reports() {
    std::lock_guard lock(mutex_);
    return reports_;
  }

 private:
  std::mutex mutex_;
  std::vector<Report> reports_;
  eng::testing::LocalHttpServer server_;  // last: stops before the rest goes
};

// The records' lines as JSON, of one kind.
std::vector<nlohmann::json> linesOfKind(const std::vector<std::string>& lines, std::string_view kind) {
  std::vector<nlohmann::json> out;
  for (const std::string& line : lines) {
    nlohmann::json j = nlohmann::json::parse(line);
    if (j.at("kind") == kind) out.push_back(std::move(j));
  }
  return out;
}

bool hasEvent(const std::vector<std::string>& lines, std::string_view name) {
  for (const nlohmann::json& e : linesOfKind(lines, "event"))
    if (e.at("name") == name) return true;
  return false;
}

class GameSessionTest : public ::testing::Test {
 protected:
  GameSessionTest() {
    std::ofstream(dir_.path() / "settings.json") << nlohmann::json{
        {"tracker_scheme", "http"},
        {"tracker_host", tracker_.host()},
        {"netstate_probe_url", ""},
        {"http_timeout_seconds", 5}}.dump();
  }

  // Starts the game as the program does, on the test's data directory.
  void start() {
    session_.reset();
    capture_.reset();
    engine_.reset();
    eng::EngineOptions o = eng::EngineOptions::quiet(GLYPH_ASSET_DIR, 11);
    o.dataDir = dir_.path();
    engine_.emplace(o);
    capture_.emplace(engine_->log());
    session_.emplace(*engine_);
    ASSERT_TRUE(session_->ok());
  }

  // Frames until done() holds; the bound is far beyond the HTTP time-out.
  bool runUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      engine_->frame(kStep);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  void run(float seconds) {
    for (float t = 0; t < seconds; t += kStep) engine_->frame(kStep);
  }

  std::vector<std::string> analytics() { return session_->services().analytics().lines(); }
  std::string storedAdvertisingId() const {
    std::ifstream in(dir_.path() / "advertising_id");
    std::string id;
    std::getline(in, id);
    return id;
  }

  Tracker tracker_;
  eng::testing::TempDir dir_;
  std::optional<eng::Engine> engine_;
  std::optional<eng::LogCapture> capture_;
  std::optional<GameSession> session_;
};

TEST_F(GameSessionTest, AFreshInstallStartsTheGameAndReportsItsFirstOpenOnce) {
  start();
  ASSERT_NE(StatisticsController::Instance(), nullptr);
  ASSERT_NE(GameManager::Instance, nullptr);
  EXPECT_TRUE(MainThreadDispatcher::Exists());

  // The analytics service's start-up check takes a moment: the game's first
  // events wait for it in memory.
  run(0.25f);
  EXPECT_TRUE(linesOfKind(analytics(), "event").empty());

  const std::string appId = engine_->settings().getString("tracker_app_id_android");
  ASSERT_TRUE(runUntil(
      [&] { return hasEvent(analytics(), "game_start") && engine_->store().getInt("first_open_logged", 0) == 1; }));
  EXPECT_TRUE(engine_->store().has("variant_name")) << "the install's experiment group is settled at start";
  const std::vector<nlohmann::json> events = linesOfKind(analytics(), "event");
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front(),
            nlohmann::json::parse(R"({"kind":"event","name":"game_start","params":[{"name":"stage","int":1}]})"));

  const std::vector<Tracker::Report> reports = tracker_.reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].appId, appId);
  // The advertising identifier the OS keeps in the data directory.
  EXPECT_EQ(reports[0].deviceId, storedAdvertisingId());
  EXPECT_FALSE(reports[0].deviceId.empty());
  // The TikTok bridge was up before "game_start" was forwarded to it.
  EXPECT_TRUE(hasEvent(session_->services().marketing().lines(), "achieve_level"));
  EXPECT_FALSE(capture_->contains("jc is null"));

  // The next start does not report again.
  start();
  ASSERT_TRUE(runUntil([&] { return hasEvent(analytics(), "game_start"); }));
  EXPECT_FALSE(capture_->contains("will log first open"));
  EXPECT_EQ(tracker_.reports().size(), 1u);
}

TEST_F(GameSessionTest, ADeepLinkBecomesTheAttributionBehindItsUserProperties) {
  start();
  session_->deliverDeepLink("https://glyph.example/open?utm_campaign=spring&utm_source=ads");
  ASSERT_TRUE(runUntil([&] { return hasEvent(analytics(), "custom_attribution_confirm"); }));

  EXPECT_EQ(engine_->store().getString("campaign", ""), "spring");
  EXPECT_EQ(engine_->store().getString("source", ""), "fb");
  EXPECT_EQ(engine_->store().getString("medium", ""), "cpc");
  // Held back together until the check completed: the user properties are
  // delivered first, then the events in the order they were logged.
  std::vector<std::string> kinds, names;
  for (const std::string& line : analytics()) {
    const nlohmann::json j = nlohmann::json::parse(line);
    kinds.push_back(j.at("kind"));
    names.push_back(j.at("name"));
  }
  ASSERT_GE(kinds.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(kinds.begin(), kinds.begin() + 3),
            (std::vector<std::string>{"user_property", "user_property", "user_property"}));
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
            (std::vector<std::string>{"utm_campaign", "utm_source", "utm_medium"}));
  // The network probe of the ad facade reports in between, whenever it ends.
  std::erase(names, "ad_netstate");
  EXPECT_EQ(names[3], "game_start");
  EXPECT_EQ(names[4], "custom_attribution_confirm");
}

TEST_F(GameSessionTest, TheAnalyticsCheckAnswersAsTheSettingsSay) {
  for (const auto& [word, warning] : {std::pair{"missing", "analytics start-up check answered 3"},
                                      std::pair{"nonsense", "'nonsense' is not a start-up answer"}}) {
    std::ofstream(dir_.path() / "settings.json") << nlohmann::json{
        {"tracker_app_id_android", ""},
        {"netstate_probe_url", ""},
        {"analytics_check_status", word}}.dump();
    start();
    run(1.0f);
    EXPECT_EQ(capture_->count(warning), 1u) << word;
    EXPECT_TRUE(hasEvent(analytics(), "game_start")) << "events are delivered whatever the answer";
  }
}

TEST(GameSession, WithoutADataDirectoryNothingLeavesTheProcess) {
  eng::Engine engine(eng::EngineOptions::quiet(GLYPH_ASSET_DIR));
  eng::LogCapture log(engine.log());
  {
    GameSession session(engine);
    ASSERT_TRUE(session.ok());
    for (int i = 0; i < 20; ++i) engine.frame(kStep);
    // The in-memory OS holds the advertising request, so no report is sent.
    EXPECT_TRUE(log.contains("will log first open"));
    EXPECT_FALSE(log.contains("will request http"));
    EXPECT_TRUE(hasEvent(session.services().analytics().lines(), "game_start"));
  }
  // The session took the world's objects with it, and its services.
  EXPECT_EQ(engine.world().rootCount(), 0u);
  EXPECT_EQ(StatisticsController::Instance(), nullptr);
  EXPECT_EQ(GameManager::Instance, nullptr);
  EXPECT_EQ(engine.world().services().find<NetworkUtils>(), nullptr);
}

TEST(GameSession, ARefusedSceneAddsNothing) {
  eng::Engine engine(eng::EngineOptions::quiet(GLYPH_ASSET_DIR));
  GameSession session(engine, "Scenes/missing");
  EXPECT_FALSE(session.ok());
  engine.frame(kStep);
  EXPECT_EQ(StatisticsController::Instance(), nullptr);
  EXPECT_EQ(engine.world().rootCount(), 0u);
}

}  // namespace
}  // namespace glyph
