// The cross-promotion click report end to end: a tap on the panel, through
// the network utilities' signed request on the real HTTP client, against a
// tracker on 127.0.0.1 that checks the signature from the decoded query the
// way the production tracker does.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "ads/cross_promo.h"
#include "ads/cross_promo_view.h"
#include "analytics/network_utils.h"
#include "infra/main_thread_dispatcher.h"
#include "platform/net/curl_global.h"
#include "platform/net/curl_http_client.h"
#include "platform/store/settings.h"
#include "platform/ui/ui_button.h"
#include "tests/ads/promo_world.h"
#include "tests/analytics/tracker_signature.h"
#include "tests/platform/net/local_http_server.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {

// One way of replying per tracker instance. Status0 and EmptyObject count as accepted; the other
// four must lead to a failure line.
enum class Answer { Status0, EmptyObject, Status3, NotJson, Http500, Hang };

struct Received {
  std::string trackId;
  std::map<std::string, std::string> params;  // decoded
  bool signatureValid = false;
};

// Records each report before replying to it, so a request that is refused or left hanging is still
// counted. The handlers run on the server's side while the test polls frames, so the two meet only
// through the mutex.
class CrossClickTracker {
 public:
  explicit CrossClickTracker(Answer answer)
      : answer_(answer), server_([this](eng::testing::LocalHttpServer& self, httplib::Server& s) {
          // The captured path segment is the track id. It ends at the next slash or question mark,
          // so the query stays out of it.
          s.Get(R"(/tracker/crossclick/([^/?]+))", [this, &self](const httplib::Request& req, httplib::Response& res) {
            record(req);
            respond(self, res);
          });
        }) {}

  std::string host() const { return "127.0.0.1:" + std::to_string(server_.port()); }
  // Returns a copy made under the lock, so the caller can read it while a handler adds another
  // report.
  std::vector<Received> received() {
    std::lock_guard lock(mutex_);
    return received_;
  }

 private:
  void record(const httplib::Request& req) {
    Received r;
    r.trackId = req.matches[1];
    for (const auto& [name, value] : req.params) {
      // A query may carry the same name twice, which a map would hide. The marker replaces the
      // value, so a duplicated parameter fails the comparisons instead of passing on its first
      // value.
      if (!r.params.emplace(name, value).second) r.params[name] = "<repeated>";
    }
    // Works on the local record alone, so the lock is taken only for the push below.
    r.signatureValid = testing::trackerSignatureValid(r.params, r.trackId);
    std::lock_guard lock(mutex_);
    received_.push_back(std::move(r));
  }

  void respond(eng::testing::LocalHttpServer& self, httplib::Response& res) const {
    switch (answer_) {
      case Answer::Status0:
        res.set_content(R"({"status":0,"msg":"ok"})", "application/json");
        break;
      // A JSON object without a status is accepted as well: only a status that is present and not
      // zero refuses the report.
      case Answer::EmptyObject:
        res.set_content("{}", "application/json");
        break;
      case Answer::Status3:
        res.set_content(R"({"status":3,"msg":"unknown promotion"})", "application/json");
        break;
      case Answer::NotJson:
        res.set_content("<html>busy</html>", "text/html");
        break;
      // The body claims success on purpose: the HTTP status alone has to make this a failure.
      case Answer::Http500:
        res.status = 500;
        res.set_content(R"({"status":0})", "application/json");
        break;
      // Holds the handler until the server is released, so only the client's own time-out can end
      // the request.
      case Answer::Hang:
        self.waitForRelease();
        break;
    }
  }

  // Set before the server starts and not changed afterwards, so the handlers read it without the
  // lock.
  Answer answer_;
  std::mutex mutex_;
  std::vector<Received> received_;
  eng::testing::LocalHttpServer server_;  // last: stops before the rest goes
};

class CrossClickReportTest : public ::testing::Test {
 protected:
  // Curl's global state is made once per suite, not per test. CrossClickAnswers inherits these
  // functions and the static member, so it goes through the same set-up and tear-down.
  static void SetUpTestSuite() { curl_.emplace(); }
  static void TearDownTestSuite() { curl_.reset(); }

  ~CrossClickReportTest() override {
    // The world's components go before the services they were given.
    world_.reset();
    // The utilities hold a reference to the HTTP client, so they go first.
    network_.reset();
    http_.reset();
  }

  // The game's settings pointed at the local tracker; the world offers the
  // network utilities over the real HTTP client, as the game does.
  void start(const std::string& host, float timeoutSeconds) {
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // file is complete when Settings::load reads it below.
    std::ofstream(dir_.path() / "settings.json") << nlohmann::json{
        {"tracker_scheme", "http"},
        {"tracker_host", host},
        {"netstate_probe_url", ""},
        {"http_timeout_seconds", timeoutSeconds}}.dump();
    world_.emplace();
    eng::Engine& engine = *world_->engine;
    // The dispatcher has to be there before the HTTP client, whose completions are queued on it.
    MainThreadDispatcher::Instance(world_->world());
    settings_ = eng::Settings::load(dir_.path() / "settings.json", dir_.path() / "absent.json", engine.log());
    // Completions are handed to the dispatcher instead of running where the transfer ends. They
    // take effect in a world frame, which is why the tests must keep calling frame().
    http_.emplace(
        *curl_, engine.log(), [](std::function<void()> a) { MainThreadDispatcher::Enqueue(std::move(a)); },
        eng::CurlHttpClient::Options::fromSettings(settings_, engine.log()));
    // The callback that would start a routine fails the test, because a click report has no
    // business starting one.
    network_.emplace(
        NetworkUtils::Config::FromSettings(settings_),
        NetworkUtils::Dependencies{*http_, world_->os, engine.log(), engine.clock(),
                                   [](eng::Routine) { ADD_FAILURE() << "not the first-open report"; }, nullptr});
    world_->world().services().provide(*network_);
    view_.emplace(world_->world());
    view_->Init();
    // Answers the request that Init has just made, so this has to follow it. The id comes back as
    // device_id in the report.
    world_->os.answerAdvertisingRequests({"ad-id-1234", true, ""});
  }

  // Needs start() first. at(0) throws when no panel came up, which ends the test instead of
  // reading past the list.
  void tap() {
    view_->ShowCrossPromo(world_->container);
    world_->popups().at(0)->find("install")->get<eng::UiButton>()->click();
  }

  // Frames until the click's outcome is on the log; the bound is far beyond
  // any time-out.
  bool runUntilLogged(std::string_view fragment) {
    // Real time, not engine time, since the request travels over a real socket. The longest
    // time-out used here is 5 seconds.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!world_->log.contains(fragment) && std::chrono::steady_clock::now() < deadline) {
      world_->frame();
      // Gives the transfer and the server real time between frames.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return world_->log.contains(fragment);
  }

  // Dereferences the current pick without a check, so it is valid only after start(). The pick
  // stays the tapped one until the view is hidden.
  const PromoFile& shown() const { return *CrossPromo::Instance()->PromoFile; }

  static inline std::optional<eng::CurlGlobal> curl_;
  eng::testing::TempDir dir_;
  eng::Settings settings_;
  std::optional<testing::PromoWorld> world_;
  std::optional<eng::CurlHttpClient> http_;
  std::optional<NetworkUtils> network_;
  std::optional<CrossPromoView> view_;
};

struct TrackerCase {
  const char* name;
  Answer answer;
  bool accepted;
};

class CrossClickAnswers : public CrossClickReportTest, public ::testing::WithParamInterface<TrackerCase> {};

TEST_P(CrossClickAnswers, ASignedReportPerTapAndAFailureLineUnlessAccepted) {
  const TrackerCase& c = GetParam();
  CrossClickTracker tracker(c.answer);
  // The hanging tracker gets a short time-out, because the time-out is the expected outcome. The
  // others get 5 seconds, so that a slow machine does not turn an answer into a failure.
  start(tracker.host(), c.answer == Answer::Hang ? 0.3f : 5.0f);
  tap();
  const std::string name = shown().gameName;
  const std::string trackId = shown().trackId;
  // Checked before a single frame has run: opening the store does not wait for the report.
  ASSERT_EQ(world_->os.openedUrls.size(), 1u) << "the store opens at once, whatever the tracker says";

  if (c.accepted) {
    ASSERT_TRUE(runUntilLogged("responeStr is :"));
    // The response line comes before the verdict on it, so a few more frames give a wrong failure
    // line the chance to appear.
    for (int i = 0; i < 5; ++i) world_->frame();
    EXPECT_FALSE(world_->log.contains("adtracker notify failed"));
  } else {
    ASSERT_TRUE(runUntilLogged("adtracker notify failed " + name));
  }
  // The log joins the two words without a space, and the fragment has to match that.
  EXPECT_TRUE(world_->log.contains("will requesthttp://127.0.0.1:"));
  std::vector<Received> seen = tracker.received();
  // Exactly one in every case: a report that fails or times out is not sent again.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].trackId, trackId);
  EXPECT_TRUE(seen[0].signatureValid);
  EXPECT_EQ(seen[0].params.at("device_id"), "ad-id-1234");
  EXPECT_EQ(seen[0].params.at("network"), "crosspromo");
  EXPECT_EQ(seen[0].params.at("source_app"), "com.glyph.puzzle");
  EXPECT_EQ(seen[0].params.at("os_version"), world_->os.osText);
}

// With the empty prefix the tests are called CrossClickAnswers plus the case's name. GoogleTest
// needs those names to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(, CrossClickAnswers,
                         ::testing::Values(TrackerCase{"Status0", Answer::Status0, true},
                                           TrackerCase{"EmptyObject", Answer::EmptyObject, true},
                                           TrackerCase{"Status3", Answer::Status3, false},
                                           TrackerCase{"NotJson", Answer::NotJson, false},
                                           TrackerCase{"Http500", Answer::Http500, false},
                                           TrackerCase{"NeverAnswers", Answer::Hang, false}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(CrossClickReportTest, ARefusedConnectionFails) {
  // No tracker is made here. Nothing listens on the port, so the failure comes from the connection
  // itself.
  start("127.0.0.1:" + std::to_string(eng::testing::closedPort()), 5.0f);
  tap();
  EXPECT_TRUE(runUntilLogged("adtracker notify failed " + shown().gameName));
}

TEST_F(CrossClickReportTest, AShortTrackIdSendsNothing) {
  CrossClickTracker tracker(Answer::Status0);
  start(tracker.host(), 5.0f);
  CrossPromoService::Instance()->setPromos({{"Short", "com.x.short", "com.x.short", "", "abcd", 1}});
  // start() has already picked a promotion from the packaged list. Hiding makes the view pick
  // again, now from the one-entry catalogue, so the tap reports "Short".
  view_->Hide();
  tap();
  EXPECT_TRUE(runUntilLogged("adtracker notify failed Short"));
  EXPECT_TRUE(world_->log.contains("trackId \"abcd\" is shorter than 5 characters"));
  // Time for a request that should not exist to reach the tracker, before its list is checked for
  // being empty.
  for (int i = 0; i < 10; ++i) world_->frame();
  EXPECT_TRUE(tracker.received().empty());
  EXPECT_FALSE(world_->log.contains("will request"));
}

}  // namespace
}  // namespace glyph
