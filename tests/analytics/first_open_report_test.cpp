// The first-open report end to end: NetworkUtils over the real HTTP client
// and the main-thread dispatcher, against a tracker on 127.0.0.1 that checks
// the signature from the decoded query the way the production tracker does.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "analytics/md5_sum.h"
#include "analytics/network_utils.h"
#include "infra/main_thread_dispatcher.h"
#include "platform/net/curl_http_client.h"
#include "platform/os/fake_os.h"
#include "platform/store/memory_store.h"
#include "platform/store/settings.h"
#include "tests/analytics/routine_world.h"
#include "tests/platform/net/local_http_server.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {

enum class Answer { Status0, EmptyObject, Status3, NotJson, Http500, Hang };

// What the tracker saw of one request.
struct Received {
  std::string appId;
  std::map<std::string, std::string> params;  // decoded
  bool signatureValid = false;
};

class FakeTracker {
 public:
  explicit FakeTracker(Answer answer)
      : answer_(answer), server_([this](eng::testing::LocalHttpServer& self, httplib::Server& s) {
          s.Get(R"(/tracker/firstopen/([^/?]+))", [this, &self](const httplib::Request& req, httplib::Response& res) {
            record(req);
            respond(self, res);
          });
        }) {}

  std::string host() const { return "127.0.0.1:" + std::to_string(server_.port()); }
  std::vector<Received> received() {
    std::lock_guard lock(mutex_);
    return received_;
  }

 private:
  void record(const httplib::Request& req) {
    Received r;
    r.appId = req.matches[1];
    for (const auto& [name, value] : req.params) {
      if (!r.params.emplace(name, value).second) r.params[name] = "<repeated>";
    }
    // Verification as the tracker does it: drop the signature, add the
    // application's five-character prefix with the value of rd, digest the
    // sorted plain text.
    std::map<std::string, std::string> signedPart = r.params;
    std::string sign = signedPart["sign"];
    signedPart.erase("sign");
    signedPart[r.appId.substr(0, 5)] = signedPart["rd"];
    std::string text;
    for (const auto& [name, value] : signedPart) text += (text.empty() ? "" : "&") + name + "=" + value;
    r.signatureValid = !sign.empty() && Md5Sum(text) == sign;
    std::lock_guard lock(mutex_);
    received_.push_back(std::move(r));
  }

  void respond(eng::testing::LocalHttpServer& self, httplib::Response& res) const {
    switch (answer_) {
      case Answer::Status0:
        res.set_content(R"({"status":0,"msg":"ok"})", "application/json");
        break;
      case Answer::EmptyObject:
        res.set_content("{}", "application/json");
        break;
      case Answer::Status3:
        res.set_content(R"({"status":3,"msg":"already reported"})", "application/json");
        break;
      case Answer::NotJson:
        res.set_content("<html>busy</html>", "text/html");
        break;
      case Answer::Http500:
        res.status = 500;
        res.set_content(R"({"status":0})", "application/json");  // the status code decides, not the body
        break;
      case Answer::Hang:
        self.waitForRelease();
        break;
    }
  }

  Answer answer_;
  std::mutex mutex_;
  std::vector<Received> received_;
  eng::testing::LocalHttpServer server_;  // last: stops before the rest goes
};

class FirstOpenReportTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { curl_.emplace(); }
  static void TearDownTestSuite() { curl_.reset(); }

  FirstOpenReportTest() {
    MainThreadDispatcher::Instance(loop_.world);
    os_.osText = "Linux 6.1.0 (x86_64)";  // spaces and parentheses must survive transport
    os_.model = "Desk & Top";
  }

  // Settings as the game file would carry them, pointed at the local tracker.
  void configure(const std::string& host, float timeoutSeconds) {
    std::ofstream(dir_.path() / "settings.json") << nlohmann::json{
        {"tracker_scheme", "http"},
        {"tracker_host", host},
        {"netstate_probe_url", ""},
        {"http_timeout_seconds", timeoutSeconds}}.dump();
    settings_ = eng::Settings::load(dir_.path() / "settings.json", dir_.path() / "absent.json", loop_.log);
    http_.emplace(
        *curl_, loop_.log, [](std::function<void()> a) { MainThreadDispatcher::Enqueue(std::move(a)); },
        eng::CurlHttpClient::Options::fromSettings(settings_));
    net_.emplace(
        NetworkUtils::Config::FromSettings(settings_),
        NetworkUtils::Dependencies{*http_, os_, loop_.log, loop_.clock,
                                   [](eng::Routine r) { MainThreadDispatcher::Enqueue(std::move(r)); }, nullptr});
  }

  // The event log's callback: remembers success in the store.
  NetworkUtils::ReportCallback recordInStore() {
    return [this](bool ok) {
      results_.push_back(ok);
      if (ok) {
        store_.setInt("first_open_logged", 1);
        store_.save();
      }
    };
  }

  // Runs frames until n callbacks came; the bound is far beyond any time-out.
  bool runUntilResults(std::size_t n) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (results_.size() < n && std::chrono::steady_clock::now() < deadline) {
      loop_.frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return results_.size() >= n;
  }

  static inline std::optional<eng::CurlGlobal> curl_;
  eng::testing::TempDir dir_;
  testing::RoutineWorld loop_;
  eng::FakeOs os_;
  eng::MemoryStore store_;
  eng::Settings settings_;
  std::optional<eng::CurlHttpClient> http_;
  std::optional<NetworkUtils> net_;
  std::vector<bool> results_;
};

struct TrackerCase {
  const char* name;
  Answer answer;
  bool accepted;
};

class TrackerAnswers : public FirstOpenReportTest, public ::testing::WithParamInterface<TrackerCase> {};

TEST_P(TrackerAnswers, EndInTheCallbackAndStoreOnlySuccess) {
  const TrackerCase& c = GetParam();
  FakeTracker tracker(c.answer);
  configure(tracker.host(), c.answer == Answer::Hang ? 0.3f : 5.0f);
  eng::LogCapture log(loop_.log);

  net_->ReportVANTFirstOpen("gpz24android", recordInStore());
  os_.answerAdvertisingRequests({"ad-id-1234", true, ""});
  ASSERT_TRUE(runUntilResults(1));

  EXPECT_EQ(results_, std::vector<bool>{c.accepted});
  EXPECT_EQ(store_.getInt("first_open_logged", 0), c.accepted ? 1 : 0);
  std::vector<Received> seen = tracker.received();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].appId, "gpz24android");
  EXPECT_TRUE(seen[0].signatureValid);
  EXPECT_EQ(seen[0].params.at("device_id"), "ad-id-1234");
  EXPECT_EQ(seen[0].params.at("os_version"), "Linux 6.1.0 (x86_64)");
  EXPECT_EQ(seen[0].params.at("device_model"), "Desk & Top");
  EXPECT_EQ(seen[0].params.at("country"), "US");
  EXPECT_EQ(seen[0].params.at("platform"), "ANDROID");
  EXPECT_EQ(seen[0].params.at("version"), "1.0.0");
  EXPECT_EQ(seen[0].params.count("track_type"), 0u);
  EXPECT_TRUE(log.contains("will request http://127.0.0.1:"));
}

INSTANTIATE_TEST_SUITE_P(, TrackerAnswers,
                         ::testing::Values(TrackerCase{"Status0", Answer::Status0, true},
                                           TrackerCase{"EmptyObject", Answer::EmptyObject, true},
                                           TrackerCase{"Status3", Answer::Status3, false},
                                           TrackerCase{"NotJson", Answer::NotJson, false},
                                           TrackerCase{"Http500", Answer::Http500, false},
                                           TrackerCase{"NeverAnswers", Answer::Hang, false}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(FirstOpenReportTest, RefusedConnectionFails) {
  configure("127.0.0.1:" + std::to_string(eng::testing::closedPort()), 5.0f);
  net_->ReportVANTFirstOpen("gpz24android", recordInStore());
  os_.answerAdvertisingRequests({"ad-id-1234", true, ""});
  ASSERT_TRUE(runUntilResults(1));
  EXPECT_EQ(results_, std::vector<bool>{false});
  EXPECT_FALSE(store_.has("first_open_logged"));
}

TEST_F(FirstOpenReportTest, TrackingDisabledSendsNothing) {
  FakeTracker tracker(Answer::Status0);
  configure(tracker.host(), 5.0f);
  eng::LogCapture log(loop_.log);
  net_->ReportVANTFirstOpen("gpz24android", recordInStore());
  os_.answerAdvertisingRequests({"", false, "limited by the user"});
  EXPECT_EQ(results_, std::vector<bool>{false});
  EXPECT_TRUE(log.contains("tracking is not enabled limited by the user"));
  EXPECT_TRUE(tracker.received().empty());

  os_.acceptsAdvertisingRequests = false;  // a platform that refuses the request
  net_->ReportVANTFirstOpen("gpz24android", recordInStore());
  EXPECT_EQ(results_, (std::vector<bool>{false, false}));
  EXPECT_TRUE(log.contains("ad device id supported :False"));
}

TEST_F(FirstOpenReportTest, AttVariantAndRepeatedReportsAreSignedAfresh) {
  FakeTracker tracker(Answer::Status0);
  configure(tracker.host(), 5.0f);
  net_->ReportVANTFirstOpenATT("gpz24ios", "idfa-1", recordInStore());
  net_->ReportVANTFirstOpenATT("gpz24ios", "idfa-1", recordInStore());
  ASSERT_TRUE(runUntilResults(2));
  EXPECT_EQ(results_, (std::vector<bool>{true, true}));

  std::vector<Received> seen = tracker.received();
  ASSERT_EQ(seen.size(), 2u);
  for (const Received& r : seen) {
    EXPECT_TRUE(r.signatureValid);
    EXPECT_EQ(r.params.at("track_type"), "ATT");
    EXPECT_EQ(r.params.at("device_id"), "idfa-1");
  }
  // rd is drawn anew, so two reports of one device differ in it and in the
  // signature (equal draws are a one in two billion chance).
  EXPECT_NE(seen[0].params.at("rd"), seen[1].params.at("rd"));
  EXPECT_NE(seen[0].params.at("sign"), seen[1].params.at("sign"));
}

}  // namespace
}  // namespace glyph
