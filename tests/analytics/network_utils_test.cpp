/*
 * Checks the network helpers, from pure text work up to a reachability probe that spans frames.
 * The early tests call static functions on query strings, signatures, answer bodies and log text,
 * largely through tables of inputs. The last test drives a NetworkUtils object: ReportNetState()
 * starts a routine on the test's frame loop, its GET waits in ManualHttp until the test answers,
 * and the outcome reaches both GetNetstate() and a recording callback. The answer has to be
 * followed by a frame before the result can be read.
 */
#include "analytics/network_utils.h"

#include <gtest/gtest.h>

#include "analytics/md5_sum.h"
#include "platform/os/fake_os.h"
#include "tests/support/frame_world.h"

namespace glyph {
namespace {

using Map = std::map<std::string, std::string>;

// Repeated names join their values with a comma, and ; separates groups just as & does. A later =
// stays in the value (a=b=c gives "b=c"), but a doubled one directly after the name is dropped
// (a==b gives "b"). Text that is not an absolute URI gives an empty map.
TEST(ParseQueryParameters, SplitsGroupsAndKeepsEscapes) {
  struct Case {
    std::string_view url;
    Map expected;
  } cases[] = {
      {"https://h/p?x=1&x=2", {{"x", "1,2"}}},
      {"https://h/p?a=b=c", {{"a", "b=c"}}},
      {"https://h/p?flag", {{"flag", ""}}},
      {"https://h/p?=v", {{"v", ""}}},
      {"https://h/p?a==b", {{"a", "b"}}},
      {"https://h/p?a=1;b=2&&c=3#frag", {{"a", "1"}, {"b", "2"}, {"c", "3"}}},
      {"https://h/p#tab?utm_campaign=spring", {}},
      {"https://h/p?utm_campaign=spring%20sale&x=", {{"utm_campaign", "spring%20sale"}, {"x", ""}}},
      {"glyph://open?utm_source=fb&=&", {{"utm_source", "fb"}}},
      {"https://h/p", {}},
      {"https://h/p?", {}},
      {"not a uri?x=1", {}},
      {"/relative?x=1", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(NetworkUtils::ParseQueryParameters(c.url), c.expected) << c.url;
}

TEST(FirstOpenSignature, SignsTheSortedPlainTextWithTheAppIdPrefix) {
  NetworkUtils::ParamMap params = {{"version", "1.0.0"},
                                   {"rd", "42"},
                                   {"country", "US"},
                                   {"platform", "ANDROID"},
                                   {"os_version", "Linux 6.1 (x86_64)"}};
  EXPECT_EQ(NetworkUtils::buildParamStr(params),
            "country=US&os_version=Linux 6.1 (x86_64)&platform=ANDROID&rd=42&version=1.0.0");

  // Signing writes the result back into params, where the checks below read it. The sign entry
  // takes its sorted place in the returned query, between rd and version, but is not part of the
  // hashed text.
  std::string query = NetworkUtils::buildSignedFirstOpenEventParam(params, "gpz24android");
  // The temporary entry "gpz24" = rd sorts between country and os_version.
  std::string expectedSign =
      Md5Sum("country=US&gpz24=42&os_version=Linux 6.1 (x86_64)&platform=ANDROID&rd=42&version=1.0.0");
  EXPECT_EQ(params.at("sign"), expectedSign);
  EXPECT_EQ(params.count("gpz24"), 0u);
  EXPECT_EQ(query,
            "country=US&os_version=Linux 6.1 (x86_64)&platform=ANDROID&rd=42&sign=" + expectedSign + "&version=1.0.0");
}

TEST(FirstOpenSignature, ChangesWithAnyValueAndWithTheAppIdPrefixOnly) {
  // The map is taken by value because signing adds an entry to it; base has to stay unsigned so
  // that the later calls start from the same input.
  auto sign = [](NetworkUtils::ParamMap params, std::string_view appId) {
    NetworkUtils::buildSignedFirstOpenEventParam(params, appId);
    return params.at("sign");
  };
  NetworkUtils::ParamMap base = {{"country", "US"}, {"device_id", "abc"}, {"rd", "7"}};
  std::string reference = sign(base, "abcdefgh");
  NetworkUtils::ParamMap otherValue = base;
  otherValue["device_id"] = "abd";
  NetworkUtils::ParamMap otherRd = base;
  otherRd["rd"] = "8";
  EXPECT_NE(sign(otherValue, "abcdefgh"), reference);
  EXPECT_NE(sign(otherRd, "abcdefgh"), reference);
  // The change is in the fifth character, so the temporary entry gets another name and the hash
  // differs. The next check changes the text from the sixth character on and keeps the hash.
  EXPECT_NE(sign(base, "abcdzfgh"), reference);
  EXPECT_EQ(sign(base, "abcdeXYZ"), reference);  // only five characters take part
}

TEST(FirstOpenEventResponse, ReadsStatusWithDefaults) {
  using namespace std::string_view_literals;
  struct Case {
    std::string_view body;
    std::optional<int> status;  // empty: not readable
  } cases[] = {
      {R"({"status":0})", 0},
      {R"({})", 0},
      {R"({"status":3,"msg":"dup"})", 3},
      {R"({"msg":null})", 0},
      {R"({"msg":7})", 0},
      {" {\"status\":0}\n", 0},
      {R"({"status":2147483647})", 2147483647},
      {R"({"status":-2147483648})", -2147483648},
      {"not json", {}},
      {"[]", {}},
      {"", {}},
      {R"({"status":"0"})", {}},
      {R"({"status":null})", {}},
      {R"({"status":0.0})", {}},
      {R"({"status":false})", {}},
      // Beyond an int: never read as some value that happens to be 0.
      {R"({"status":4294967296})", {}},
      {R"({"status":-4294967296})", {}},
      {R"({"status":18446744073709551616})", {}},
      {R"({"status":2147483648})", {}},
      // The whole body is one object, or it is not an answer.
      {"{\"status\":0}\0junk"sv, {}},
      {"{\"status\":0}\0"sv, {}},
      {R"({"status":0}{"status":1})", {}},
      {R"({"status":0} trailing)", {}},
  };
  for (const Case& c : cases) {
    std::optional<FirstOpenEventResponse> r = FirstOpenEventResponse::FromJson(c.body);
    EXPECT_EQ(r.has_value(), c.status.has_value()) << c.body;
    // Guards the dereference: when just one side has a value, the check above has already reported
    // the mismatch.
    if (r && c.status) {
      EXPECT_EQ(r->status, *c.status) << c.body;
    }
  }
}

TEST(TrackerRequest, AcceptsOnlyA2xxAnswerWithStatusZero) {
  struct Case {
    long status;
    std::string body;
    std::string error;
    bool accepted;
  } cases[] = {
      {200, R"({"status":0})", "", true},
      {204, "{}", "", true},
      {200, R"({"status":1})", "", false},
      {200, "", "", false},
      // Whatever the client made of them, these are never an acceptance.
      {302, R"({"status":0})", "", false},
      {300, R"({"status":0})", "", false},
      {100, R"({"status":0})", "", false},
      {0, R"({"status":0})", "", false},
      {500, R"({"status":0})", "", false},
      {200, R"({"status":0})", "answer body larger than 65536 bytes", false},
  };
  // Acceptance needs a 2xx status, an empty error and a body that reads as status 0, all at once.
  // 204 with {} passes because a missing status reads as 0, while 200 with an empty body fails
  // because nothing can be read.
  for (const Case& c : cases)
    EXPECT_EQ(TrackerRequest::Accepted({c.status, c.body, c.error}), c.accepted) << c.status << " " << c.body;
}

TEST(TrackerRequest, LogsOnlyTheStartOfALongBody) {
  EXPECT_EQ(TrackerRequest::LoggedBody(R"({"status":0})"), R"({"status":0})");
  // A body exactly at the limit is returned whole, without the size note; the note appears once
  // something has been cut.
  const std::string exact(TrackerRequest::kLoggedBodyBytes, 'x');
  EXPECT_EQ(TrackerRequest::LoggedBody(exact), exact);

  const std::string logged = TrackerRequest::LoggedBody(std::string(300 * 1024, 'x'));
  EXPECT_EQ(logged, std::string(TrackerRequest::kLoggedBodyBytes, 'x') + "... (307200 bytes)");
  // A cut never splits a character: "é" is two bytes across the limit.
  const std::string accented = std::string(TrackerRequest::kLoggedBodyBytes - 1, 'x') + "\xC3\xA9" + "tail";
  // The two-byte character starts on the last allowed byte, so the cut moves back by one. The note
  // still gives the full size, here the limit plus 5 bytes.
  EXPECT_EQ(TrackerRequest::LoggedBody(accented), std::string(TrackerRequest::kLoggedBodyBytes - 1, 'x') + "... (" +
                                                      std::to_string(accented.size()) + " bytes)");
}

TEST(NetState, TextsForEachReachability) {
  EXPECT_EQ(NetworkUtils::NetStateText(eng::Reachability::NotReachable), "notReachable");
  EXPECT_EQ(NetworkUtils::NetStateText(eng::Reachability::ViaCarrierData), "cellular");
  EXPECT_EQ(NetworkUtils::NetStateText(eng::Reachability::ViaLocalArea), "wifi");
  EXPECT_EQ(NetworkUtils::NetStateText(eng::Reachability::Unknown), "unknow");
}

// Requests wait until the test answers them.
class ManualHttp final : public eng::HttpClient {
 public:
  void get(std::string url, Completion done) override { pending.emplace_back(std::move(url), std::move(done)); }
  void answer(eng::HttpResponse response) {
    // Needs a waiting request, since front() on an empty vector is undefined. The entry is moved
    // out and erased before the callback runs, so a callback that issues another GET cannot
    // disturb it.
    auto [url, done] = std::move(pending.front());
    pending.erase(pending.begin());
    done(std::move(response));
  }
  std::vector<std::pair<std::string, Completion>> pending;
};

class NetworkProbeTest : public ::testing::Test {
 protected:
  // The callbacks capture the fixture, so the returned object must not outlive it. Routines run on
  // loop_, and each reported outcome lands in logged_ with its delay.
  NetworkUtils make() {
    return NetworkUtils({"https", "tracker.test", "https://probe.test/"},
                        {http_, os_, loop_.log, loop_.clock, [this](eng::Routine r) { loop_.start(std::move(r)); },
                         [this](const std::string& state, double delay) { logged_.emplace_back(state, delay); }});
  }

  testing::FrameWorld loop_{testing::FrameWorld::kProgramStep};
  ManualHttp http_;
  eng::FakeOs os_;
  std::vector<std::pair<std::string, double>> logged_;
};

TEST_F(NetworkProbeTest, OutcomeIsFixedOnceTheProbeFinishes) {
  // A failed probe turns a reachable network into "neterror", but with no reachability the state
  // stays "notReachable".
  struct Case {
    eng::Reachability reachability;
    bool probeSucceeds;
    std::string stored;
  } cases[] = {
      {eng::Reachability::ViaLocalArea, true, "wifi"},
      {eng::Reachability::ViaLocalArea, false, "neterror"},
      {eng::Reachability::ViaCarrierData, false, "neterror"},
      {eng::Reachability::NotReachable, false, "notReachable"},
  };
  for (const Case& c : cases) {
    logged_.clear();
    os_.reachability = c.reachability;
    // A new object for each case, because an outcome, once stored, no longer changes; logged_
    // belongs to the fixture and is cleared by hand.
    NetworkUtils net = make();
    net.ReportNetState();
    net.ReportNetState();  // started once only
    // An ASSERT, since answer() below relies on this entry. No frame has run yet, so the GET must
    // go out within ReportNetState() itself.
    ASSERT_EQ(http_.pending.size(), 1u);
    EXPECT_EQ(http_.pending[0].first, "https://probe.test/");
    EXPECT_EQ(net.GetNetstate(), net.NetState()) << "live before the probe finishes";

    for (int i = 0; i < 30; ++i) loop_.frame();  // half a second
    http_.answer(c.probeSucceeds ? eng::HttpResponse{200, "<html>", ""} : eng::HttpResponse{0, "", "refused"});
    // The routine waiting for the answer resumes in this frame and stores the outcome.
    loop_.frame();
    EXPECT_EQ(net.GetNetstate(), c.stored);
    ASSERT_EQ(logged_.size(), 1u);
    EXPECT_EQ(logged_[0].first, c.stored);
    // Thirty frames make about 0.5 seconds; the tolerance of 0.05 leaves room for a few frames
    // around start and answer.
    EXPECT_NEAR(logged_[0].second, 0.5, 0.05);

    os_.reachability = eng::Reachability::NotReachable;  // later changes do not move the outcome
    EXPECT_EQ(net.GetNetstate(), c.stored);
  }
}

}  // namespace
}  // namespace glyph
