/*
 * Tests URL escaping, query building and the curl-based HTTP client against small servers run by
 * the test process itself. A request's completion is posted to a MainQueue, which the test thread
 * runs while it waits, so callbacks arrive on that thread. Tests declare the server before the
 * client, so the client is destroyed first and its connections are gone before the server stops.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <optional>
#include <thread>

#include "platform/net/curl_http_client.h"
#include "platform/net/loopback_only_http_client.h"
#include "platform/net/percent_encode.h"
#include "platform/net/query_builder.h"
#include "tests/platform/net/local_http_server.h"
#include "tests/platform/net/main_queue.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

using testing::closedPort;
using testing::LocalHttpServer;
using testing::MainQueue;

// Escaping works on bytes, not characters: the two UTF-8 bytes of one accented letter become
// %C3%A9. A space becomes %20 rather than "+", and a literal "+" becomes %2B, so a reader that
// takes "+" for a space still gets the right text.
TEST(PercentEncode, KeepsOnlyUnreservedBytes) {
  struct Case {
    std::string_view in, out;
  } cases[] = {
      {"AZaz09-._~", "AZaz09-._~"},
      {"a b", "a%20b"},
      {"a+b", "a%2Bb"},
      {"Linux 6.1 (x86_64)", "Linux%206.1%20%28x86_64%29"},
      {"k=v&x", "k%3Dv%26x"},
      {"\xC3\xA9", "%C3%A9"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(percentEncode(c.in), c.out) << c.in;
}

// Without pairs the URL stays as it is, with no trailing "?". With them, order of adding is kept,
// not sorted: b comes before a, and "x&y" becomes x%26y so that it cannot split the pair.
TEST(QueryBuilder, JoinsEscapedPairsInOrder) {
  QueryBuilder q;
  EXPECT_EQ(q.url("http://h/p"), "http://h/p");
  q.add("b", "1 2").add("a", "x&y");
  EXPECT_EQ(q.url("http://h/p"), "http://h/p?b=1%202&a=x%26y");
}

// Shares one loaded library among the tests of the suite, while each test gets its own log and
// queue. Clients are locals of the test bodies, so they end before the log, queue and library they
// refer to.
class CurlHttpClientTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { global_.emplace(); }
  static void TearDownTestSuite() { global_.reset(); }

  std::unique_ptr<CurlHttpClient> makeClient(double timeoutSeconds = 5.0, int maxBodyBytes = 64 * 1024) {
    return std::make_unique<CurlHttpClient>(*global_, log_, queue_.poster(),
                                            CurlHttpClient::Options{timeoutSeconds, 2, 0.0, maxBodyBytes});
  }
  // Issues one GET (or probe) and runs the main queue until its callback came.
  HttpResponse fetch(HttpClient& client, const std::string& url, bool probe = false) {
    std::optional<HttpResponse> result;
    std::thread::id callbackThread;
    // Captures locals by reference, which works because fetch stays in runUntil below until the
    // completion has run.
    auto done = [&](HttpResponse r) {
      callbackThread = std::this_thread::get_id();
      result = std::move(r);
    };
    if (probe)
      client.probe(url, done);
    else
      client.get(url, done);
    EXPECT_TRUE(queue_.runUntil([&] { return result.has_value(); }));
    // The completion writes result without a lock, which is sound only if it runs on this same
    // thread.
    EXPECT_EQ(callbackThread, std::this_thread::get_id()) << "completion must run on the posting queue";
    return result.value_or(HttpResponse{});
  }

  static inline std::optional<CurlGlobal> global_;  // one per process, as the program has it
  Log log_;
  MainQueue queue_;
};

void routes(LocalHttpServer& self, httplib::Server& s) {
  s.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
  s.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content("boom", "text/plain");
  });
  s.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(req.get_param_value("v"), "text/plain");
  });
  // Blocks until the server's destructor calls release(), or for 30 seconds at most, so a test can
  // end without a stuck handler thread.
  s.Get("/hang", [&self](const httplib::Request&, httplib::Response&) { self.waitForRelease(); });
  s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(300 * 1024, 'x'), "text/plain");
  });
  // Sent in chunks, so no total length is announced and the client can notice the excess only by
  // counting what arrives.
  s.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/plain", [](std::size_t, httplib::DataSink& sink) {
      const std::string chunk(16 * 1024, 'x');
      return sink.write(chunk.data(), chunk.size());  // false once the client has gone
    });
  });
  s.Get("/limit",
        [](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(4096, 'x'), "text/plain"); });
}

// Answers every request and counts them: where a followed redirect lands.
struct Elsewhere {
  // Raised on the server's threads and read by the test, hence atomic. It is declared before the
  // server so that it outlives the handlers that touch it.
  std::atomic<int> hits = 0;
  LocalHttpServer server{[this](LocalHttpServer&, httplib::Server& s) {
    s.Get(".*", [this](const httplib::Request&, httplib::Response& res) {
      ++hits;
      res.set_content("elsewhere", "text/plain");
    });
  }};
};

// Redirects to what the query's "to" names.
void redirecting(LocalHttpServer&, httplib::Server& s) {
  s.Get("/redirect",
        [](const httplib::Request& req, httplib::Response& res) { res.set_redirect(req.get_param_value("to"), 302); });
  // A redirect status without a Location header: there is nowhere to go, yet the answer must not
  // pass for a success.
  s.Get("/found-nowhere", [](const httplib::Request&, httplib::Response& res) {
    res.status = 302;
    res.set_content("ok", "text/plain");
  });
  s.Get("/choices", [](const httplib::Request&, httplib::Response& res) {
    res.status = 300;
    res.set_content("ok", "text/plain");
  });
}

TEST_F(CurlHttpClientTest, DeliversStatusAndBody) {
  LocalHttpServer server(routes);
  auto client = makeClient();
  HttpResponse r = fetch(*client, server.url("/ok"));
  EXPECT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "hello");
}

TEST_F(CurlHttpClientTest, ServerDecodesExactlyTheValueThatWasEncoded) {
  LocalHttpServer server(routes);
  auto client = makeClient();
  // Each part catches a different mistake: "+" decoded as a space, "&", "=" or ";" splitting the
  // value, and "%41" turning into "A" if it is not escaped again or is decoded twice.
  const std::string tricky = "Linux 6.1 (x86_64) a+b&c=d;e %41 \xC3\xA9";
  HttpResponse r = fetch(*client, QueryBuilder().add("v", tricky).url(server.url("/echo")));
  EXPECT_EQ(r.body, tricky);
}

TEST_F(CurlHttpClientTest, HttpErrorStatusIsAnError) {
  LocalHttpServer server(routes);
  auto client = makeClient();
  HttpResponse r = fetch(*client, server.url("/fail"));
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.status, 500);
  // The transfer itself succeeded here, so the client has to make the error text from the status.
  EXPECT_EQ(r.error, "HTTP 500");
}

TEST_F(CurlHttpClientTest, BodiesBeyondTheLimitFailAndAreNotKept) {
  LocalHttpServer server(routes);
  // The limit is inclusive: a body of exactly 4096 bytes still succeeds, as /limit shows.
  auto client = makeClient(5.0, 4096);
  HttpResponse atLimit = fetch(*client, server.url("/limit"));
  EXPECT_TRUE(atLimit.ok()) << atLimit.error;
  EXPECT_EQ(atLimit.body.size(), 4096u);

  // /big is 300 * 1024 = 307200 bytes and ends by itself; /endless does not, so without a cut-off
  // it would run into the 5 second time-out and give another error text.
  for (const char* path : {"/big", "/endless"}) {
    HttpResponse r = fetch(*client, server.url(path));
    EXPECT_FALSE(r.ok()) << path;
    EXPECT_EQ(r.error, "answer body larger than 4096 bytes") << path;
    EXPECT_TRUE(r.body.empty()) << path;
  }
}

TEST_F(CurlHttpClientTest, ARedirectIsAFailureAndIsNotFollowed) {
  LocalHttpServer server(redirecting);
  Elsewhere elsewhere;
  auto client = makeClient();
  struct Case {
    std::string url;
    bool probe;
    long status;  // 0: ended at the transport
  } cases[] = {
      {server.url("/redirect?to=") + elsewhere.server.url("/ok"), false, 302},
      {server.url("/found-nowhere"), false, 302},
      {server.url("/choices"), false, 300},
      // A probe follows https hops only; this one is http.
      {server.url("/redirect?to=") + elsewhere.server.url("/ok"), true, 302},
  };
  for (const Case& c : cases) {
    HttpResponse r = fetch(*client, c.url, c.probe);
    EXPECT_FALSE(r.ok()) << c.url;
    EXPECT_EQ(r.status, c.status) << c.url;
  }
  // The status alone would not prove this, since a client could follow the hop and still report
  // 302; the target's own count does.
  EXPECT_EQ(elsewhere.hits, 0);
}

// The guard judges the URL it is given, and here that is a loopback address which it passes on.
// The forbidden address appears only in the redirect, so it must be the client underneath that
// declines to go there.
TEST_F(CurlHttpClientTest, OfflineGuardHoldsForEveryHop) {
  LocalHttpServer server(redirecting);
  Elsewhere elsewhere;
  // 127.1 is this machine, but not written in a form the guard lets through.
  const std::string away = "http://127.1:" + std::to_string(elsewhere.server.port()) + "/ok";
  // Checks the premise: if the guard accepted this spelling, the test would prove nothing. As
  // 127.1 does reach this machine, a followed hop would show up in the hit count.
  ASSERT_FALSE(LoopbackOnlyHttpClient::isLoopback(away));
  LoopbackOnlyHttpClient guarded(makeClient(), queue_.poster());
  for (bool probe : {false, true}) {
    HttpResponse r = fetch(guarded, server.url("/redirect?to=") + away, probe);
    EXPECT_FALSE(r.ok()) << (probe ? "probe" : "get");
  }
  EXPECT_EQ(elsewhere.hits, 0);
}

TEST_F(CurlHttpClientTest, SettingsOutOfRangeAreHeldToItAndSaidInTheLog) {
  struct Case {
    nlohmann::json timeout, openDelay, maxBody;
    double timeoutSeconds, openDelaySeconds;
    int maxBodyBytes;
    std::size_t warnings;
  } cases[] = {
      {10, 1, 65536, 10, 1, 65536, 0},
      {nullptr, nullptr, nullptr, 10, 0, 65536, 0},  // absent: the defaults
      {0, -5, 0, 0.1, 0, 1024, 3},
      {-5, 1e30, -1, 0.1, 30, 1024, 3},
      {1e30, 0, 2147483647, 120, 0, 16 * 1024 * 1024, 2},
  };
  testing::TempDir dir;
  for (const Case& c : cases) {
    nlohmann::json file = nlohmann::json::object();
    if (!c.timeout.is_null()) file["http_timeout_seconds"] = c.timeout;
    if (!c.openDelay.is_null()) file["http_open_delay_seconds"] = c.openDelay;
    if (!c.maxBody.is_null()) file["http_max_body_bytes"] = c.maxBody;
    // The temporary stream closes at the end of this statement, so the text is on disk before load
    // reads it. Opening it also truncates the previous case's file.
    std::ofstream(dir / "settings.json") << file.dump();
    Settings settings = Settings::load(dir / "settings.json", dir / "absent.json", log_);
    // Made anew for each case, so the warnings of earlier cases do not add to this count.
    LogCapture capture(log_);
    CurlHttpClient::Options o = CurlHttpClient::Options::fromSettings(settings, log_);
    EXPECT_NEAR(o.timeoutSeconds, c.timeoutSeconds, 1e-6) << file.dump();
    EXPECT_NEAR(o.openDelaySeconds, c.openDelaySeconds, 1e-6) << file.dump();
    EXPECT_EQ(o.maxBodyBytes, c.maxBodyBytes) << file.dump();
    EXPECT_EQ(capture.count("is outside"), c.warnings) << file.dump();
  }
}

TEST_F(CurlHttpClientTest, RefusedConnectionIsAnError) {
  auto client = makeClient();
  HttpResponse r = fetch(*client, "http://127.0.0.1:" + std::to_string(closedPort()) + "/");
  EXPECT_FALSE(r.ok());
  // Status 0 means that no HTTP answer arrived, as opposed to a server that answered with an
  // error.
  EXPECT_EQ(r.status, 0);
}

TEST_F(CurlHttpClientTest, ServerThatNeverAnswersTimesOut) {
  LocalHttpServer server(routes);
  // Much shorter than the handler's 30 second wait and the queue's 10 second limit, so the
  // client's own time-out is what ends the request.
  auto client = makeClient(0.3);
  HttpResponse r = fetch(*client, server.url("/hang"));
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
}

TEST_F(CurlHttpClientTest, DestroyingTheClientAbortsTransfersInFlight) {
  LocalHttpServer server(routes);
  auto client = makeClient(60.0);
  bool called = false;
  client->get(server.url("/hang"), [&](HttpResponse) { called = true; });
  auto start = std::chrono::steady_clock::now();
  // The 20 second bound also lies below the 30 seconds after which /hang gives up by itself, so a
  // destructor that merely waited for the server would fail the check.
  client.reset();
  // Far below the request's own time-out: the transfer was aborted.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_FALSE(called);
}

// libcurl can read file URLs by itself, so the client has to restrict the schemes; otherwise a URL
// could fetch a local file.
TEST_F(CurlHttpClientTest, OnlyWebSchemesAreFetched) {
  auto client = makeClient();
  HttpResponse r = fetch(*client, "file:///etc/hostname");
  EXPECT_FALSE(r.ok());
}

// A request made too early is held back, not refused: it still ends in a normal answer.
TEST_F(CurlHttpClientTest, RequestsMadeBeforeTheOpeningTimeWaitForIt) {
  LocalHttpServer server(routes);
  CurlHttpClient client(*global_, log_, queue_.poster(), CurlHttpClient::Options{5.0, 1, 0.2});
  const auto start = std::chrono::steady_clock::now();
  HttpResponse r = fetch(client, server.url("/ok"));
  EXPECT_TRUE(r.ok()) << r.error;
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
}

TEST_F(CurlHttpClientTest, ClosingBeforeTheOpeningTimeNeverOpensTheLibrary) {
  const CurlGlobal never("libno-such-http-library.so.9");
  bool called = false;
  const auto start = std::chrono::steady_clock::now();
  {
    // With an opening time an hour away, the destructor has to interrupt the wait. The inner scope
    // makes it run before the clock is read.
    CurlHttpClient client(never, log_, queue_.poster(), CurlHttpClient::Options{5.0, 2, 3600.0});
    client.get("http://127.0.0.1:9/", [&](HttpResponse) { called = true; });
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_TRUE(never.why().empty()) << "the library was opened: " << never.why();
  // Runs whatever may have been posted for 50 ms. Without this, a completion waiting in the queue
  // would go unnoticed and the last check would pass for the wrong reason.
  queue_.runUntil([] { return false; }, std::chrono::milliseconds(50));
  EXPECT_FALSE(called);
}

TEST_F(CurlHttpClientTest, WithoutTheLibraryEveryRequestFailsAndTheLogSaysWhy) {
  const CurlGlobal missing("libno-such-http-library.so.9");
  LogCapture capture(log_);
  log_.setEchoToStderr(false);
  CurlHttpClient client(missing, log_, queue_.poster(), CurlHttpClient::Options{5.0, 1});
  // Two requests, because the first failure must not leave the client stuck, and because the
  // reason belongs in the log once however many requests fail.
  for (int i = 0; i < 2; ++i) {
    std::optional<HttpResponse> result;
    client.get("http://127.0.0.1:9/", [&](HttpResponse r) { result = std::move(r); });
    ASSERT_TRUE(queue_.runUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(result->ok());
    EXPECT_FALSE(result->error.empty());
  }
  EXPECT_EQ(missing.library(), nullptr);
  EXPECT_EQ(capture.count("libno-such-http-library.so.9"), 1u) << "said once, not per request";
}

}  // namespace
}  // namespace eng
