// The first-open report end to end: NetworkUtils over the real HTTP client
// and the main-thread dispatcher, against a tracker on 127.0.0.1 that checks
// the signature from the decoded query the way the production tracker does,
// and that can misbehave in every way a hostile tracker might.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "analytics/network_utils.h"
#include "infra/main_thread_dispatcher.h"
#include "platform/net/curl_http_client.h"
#include "platform/net/loopback_only_http_client.h"
#include "platform/os/fake_os.h"
#include "platform/store/memory_store.h"
#include "platform/store/settings.h"
#include "tests/analytics/tracker_signature.h"
#include "tests/platform/net/local_http_server.h"
#include "tests/support/frame_world.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {

using testing::trackerPrefix;
using testing::trackerSignatureValid;

enum class Answer {
  Status0,
  EmptyObject,
  Status3,
  NotJson,
  Http500,
  Hang,
  // Misbehaviour:
  Oversized,            // 300 KB, announced
  Endless,              // a chunked body that never ends
  StatusAbove32Bits,    // 4294967296, which a 32-bit read takes for 0
  StatusBelow32Bits,    // -4294967296
  Found302NoLocation,   // a redirect with nowhere to go and an accepting body
  Choices300WithBody,   // 300 with an accepting body
  NulThenJunk,          // {"status":0}, a NUL byte, junk
  RedirectToOtherPort,  // 302 to an accepting server on another port
  RedirectOffMachine,   // 302 to an address the offline guard refuses
  ForgedLogLine,        // a body with a line break and a line of the game's log
};

// What the tracker saw of one request.
struct Received {
  std::string appId;
  std::map<std::string, std::string> params;  // decoded
  bool signatureValid = false;
};

class FakeTracker {
 public:
  explicit FakeTracker(Answer answer)
      : answer_(answer),
        elsewhere_([this](eng::testing::LocalHttpServer&, httplib::Server& s) {
          // Accepts anything: where a followed redirect would be taken for
          // the tracker's own answer.
          s.Get(".*", [this](const httplib::Request&, httplib::Response& res) {
            ++elsewhereHits_;
            res.set_content(R"({"status":0})", "application/json");
          });
        }),
        server_([this](eng::testing::LocalHttpServer& self, httplib::Server& s) {
          s.Get(R"(/tracker/firstopen/([^/?]+))", [this, &self](const httplib::Request& req, httplib::Response& res) {
            record(req);
            respond(self, req, res);
          });
        }) {}

  std::string host() const { return "127.0.0.1:" + std::to_string(server_.port()); }
  std::vector<Received> received() {
    std::lock_guard lock(mutex_);
    return received_;
  }
  int elsewhereHits() const { return elsewhereHits_; }

 private:
  void record(const httplib::Request& req) {
    Received r;
    r.appId = httplib::detail::decode_url(req.matches[1], false);
    for (const auto& [name, value] : req.params) {
      if (!r.params.emplace(name, value).second) r.params[name] = "<repeated>";
    }
    r.signatureValid = trackerSignatureValid(r.params, r.appId);
    std::lock_guard lock(mutex_);
    received_.push_back(std::move(r));
  }

  void respond(eng::testing::LocalHttpServer& self, const httplib::Request& req, httplib::Response& res) const {
    const std::string accepting = R"({"status":0})";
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
      case Answer::Oversized:
        res.set_content(R"({"status":0,"msg":")" + std::string(300 * 1024, 'x') + R"("})", "application/json");
        break;
      case Answer::Endless:
        res.set_chunked_content_provider("application/json", [](std::size_t, httplib::DataSink& sink) {
          const std::string chunk(16 * 1024, ' ');
          return sink.write(chunk.data(), chunk.size());  // false once the client has gone
        });
        break;
      case Answer::StatusAbove32Bits:
        res.set_content(R"({"status":4294967296})", "application/json");
        break;
      case Answer::StatusBelow32Bits:
        res.set_content(R"({"status":-4294967296})", "application/json");
        break;
      case Answer::Found302NoLocation:
        res.status = 302;
        res.set_content(accepting, "application/json");
        break;
      case Answer::Choices300WithBody:
        res.status = 300;
        res.set_content(accepting, "application/json");
        break;
      case Answer::NulThenJunk:
        res.set_content(accepting + std::string(1, '\0') + "junk", "application/json");
        break;
      case Answer::RedirectToOtherPort:
        res.set_redirect("http://127.0.0.1:" + std::to_string(elsewhere_.port()) + req.path, 302);
        break;
      case Answer::RedirectOffMachine:
        // 127.1 reaches this machine, but the guard knows only the written
        // forms of it, so for the guard it is elsewhere.
        res.set_redirect("http://127.1:" + std::to_string(elsewhere_.port()) + req.path, 302);
        break;
      case Answer::ForgedLogLine:
        res.set_content("{\"status\":1}\n[info] firstopen log result is:True\n", "application/json");
        break;
    }
  }

  Answer answer_;
  std::mutex mutex_;
  std::vector<Received> received_;
  std::atomic<int> elsewhereHits_ = 0;
  eng::testing::LocalHttpServer elsewhere_;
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
  void configure(const std::string& host, float timeoutSeconds, bool offline = false) {
    std::ofstream(dir_.path() / "settings.json") << nlohmann::json{
        {"tracker_scheme", "http"},
        {"tracker_host", host},
        {"netstate_probe_url", ""},
        {"http_timeout_seconds", timeoutSeconds}}.dump();
    settings_ = eng::Settings::load(dir_.path() / "settings.json", dir_.path() / "absent.json", loop_.log);
    eng::PostToMain post = [](std::function<void()> a) { MainThreadDispatcher::Enqueue(std::move(a)); };
    http_ = std::make_unique<eng::CurlHttpClient>(*curl_, loop_.log, post,
                                                  eng::CurlHttpClient::Options::fromSettings(settings_, loop_.log));
    // As the game runs with GLYPH_OFFLINE set.
    if (offline) http_ = std::make_unique<eng::LoopbackOnlyHttpClient>(std::move(http_), post);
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
  testing::FrameWorld loop_{testing::FrameWorld::kProgramStep};
  eng::FakeOs os_;
  eng::MemoryStore store_;
  eng::Settings settings_;
  std::unique_ptr<eng::HttpClient> http_;
  std::optional<NetworkUtils> net_;
  std::vector<bool> results_;
};

struct TrackerCase {
  const char* name;
  Answer answer;
  bool accepted;
  const char* why = "";  // in the log: the reason of a failure
  bool offline = false;  // behind the guard the game runs with when GLYPH_OFFLINE is set
};

void PrintTo(const TrackerCase& c, std::ostream* os) { *os << c.name; }

constexpr const char* kTooLarge = "answer body larger than 65536 bytes";
constexpr const char* kNotFollowed = "(redirects are not followed)";

class TrackerAnswers : public FirstOpenReportTest, public ::testing::WithParamInterface<TrackerCase> {};

std::vector<std::string> fileLines(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_P(TrackerAnswers, EndInTheCallbackAndStoreOnlySuccess) {
  const TrackerCase& c = GetParam();
  FakeTracker tracker(c.answer);
  configure(tracker.host(), c.answer == Answer::Hang ? 0.3f : 5.0f, c.offline);
  loop_.log.openFile(dir_.path() / "glyph.log");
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
  EXPECT_EQ(tracker.elsewhereHits(), 0) << "a redirect was followed";
  EXPECT_TRUE(log.contains(c.why)) << c.why;

  // The log holds what the game wrote, one short line each: nothing the
  // tracker sent starts a line, and no body is copied in whole.
  for (const std::string& line : fileLines(dir_.path() / "glyph.log")) {
    EXPECT_TRUE(line.starts_with("[info] ") || line.starts_with("[warning] ") || line.starts_with("[error] ")) << line;
    EXPECT_FALSE(line.starts_with("[info] firstopen log result is:")) << "forged: " << line;
    EXPECT_LT(line.size(), 1024u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    , TrackerAnswers,
    ::testing::Values(TrackerCase{"Status0", Answer::Status0, true},
                      TrackerCase{"EmptyObject", Answer::EmptyObject, true},
                      TrackerCase{"Status3", Answer::Status3, false}, TrackerCase{"NotJson", Answer::NotJson, false},
                      TrackerCase{"Http500", Answer::Http500, false, "HTTP 500"},
                      TrackerCase{"NeverAnswers", Answer::Hang, false, "timed out"},
                      TrackerCase{"Oversized", Answer::Oversized, false, kTooLarge},
                      TrackerCase{"Endless", Answer::Endless, false, kTooLarge},
                      TrackerCase{"StatusAbove32Bits", Answer::StatusAbove32Bits, false},
                      TrackerCase{"StatusBelow32Bits", Answer::StatusBelow32Bits, false},
                      TrackerCase{"Found302NoLocation", Answer::Found302NoLocation, false, kNotFollowed},
                      TrackerCase{"Choices300WithBody", Answer::Choices300WithBody, false, "HTTP 300"},
                      TrackerCase{"NulThenJunk", Answer::NulThenJunk, false},
                      TrackerCase{"RedirectToOtherPort", Answer::RedirectToOtherPort, false, kNotFollowed},
                      TrackerCase{"OfflineStatus0", Answer::Status0, true, "", true},
                      TrackerCase{"OfflineRedirect", Answer::RedirectOffMachine, false, kNotFollowed, true},
                      TrackerCase{"ForgedLogLine", Answer::ForgedLogLine, false}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// App ids against the tracker's own reading of the five-character rule.
struct SigningCase {
  const char* name;
  std::string appId;
  std::string prefix;  // empty: too short, nothing is sent
};

void PrintTo(const SigningCase& c, std::ostream* os) { *os << c.name; }

class SigningPrefix : public FirstOpenReportTest, public ::testing::WithParamInterface<SigningCase> {};

TEST_P(SigningPrefix, TrackerVerifiesFiveCharactersAndShortIdsSendNothing) {
  const SigningCase& c = GetParam();
  ASSERT_EQ(trackerPrefix(c.appId), c.prefix) << "the verifier itself reads the rule wrongly";
  FakeTracker tracker(Answer::Status0);
  configure(tracker.host(), 5.0f);
  eng::LogCapture log(loop_.log);

  net_->ReportVANTFirstOpenATT(c.appId, "idfa-1", recordInStore());
  ASSERT_TRUE(runUntilResults(1));

  std::vector<Received> seen = tracker.received();
  if (c.prefix.empty()) {
    EXPECT_EQ(results_, std::vector<bool>{false});
    EXPECT_TRUE(seen.empty()) << "a request went out for a short id";
    EXPECT_TRUE(log.contains("fewer than five characters")) << "the refusal is not in the log";
    EXPECT_FALSE(store_.has("first_open_logged"));
    return;
  }
  EXPECT_EQ(results_, std::vector<bool>{true});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].appId, c.appId);
  EXPECT_TRUE(seen[0].signatureValid);
  EXPECT_EQ(seen[0].params.count(c.prefix), 0u) << "the signing entry travelled with the request";
}

INSTANTIATE_TEST_SUITE_P(
    , SigningPrefix,
    ::testing::Values(SigningCase{"Ascii", "gpz24android", "gpz24"}, SigningCase{"AsciiExactlyFive", "abcde", "abcde"},
                      SigningCase{"TwoByteCharacters", "\u00f1and\u00fa-glyph", "\u00f1and\u00fa"},
                      SigningCase{"ThreeByteCharacters", "\u65e5\u672c\u8a9e\u30a2\u30d7\u30ea",
                                  "\u65e5\u672c\u8a9e\u30a2\u30d7"},
                      SigningCase{"FourByteCharacters", "\U0001F9E9\U0001F9E9x\U0001F9E9y\U0001F9E9",
                                  "\U0001F9E9\U0001F9E9x\U0001F9E9y"},
                      SigningCase{"TwoCharacters", "rd", ""}, SigningCase{"FourCharacters", "abcd", ""},
                      SigningCase{"FiveBytesThreeCharacters", "\u00f1a\u00f1", ""},
                      SigningCase{"SixBytesTwoCharacters", "\u65e5\u672c", ""}, SigningCase{"Empty", "", ""}),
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
