#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "platform/net/curl_http_client.h"
#include "platform/net/percent_encode.h"
#include "platform/net/query_builder.h"
#include "tests/platform/net/local_http_server.h"
#include "tests/platform/net/main_queue.h"

namespace eng {
namespace {

using testing::closedPort;
using testing::LocalHttpServer;
using testing::MainQueue;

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

TEST(QueryBuilder, JoinsEscapedPairsInOrder) {
  QueryBuilder q;
  EXPECT_EQ(q.url("http://h/p"), "http://h/p");
  q.add("b", "1 2").add("a", "x&y");
  EXPECT_EQ(q.url("http://h/p"), "http://h/p?b=1%202&a=x%26y");
}

class CurlHttpClientTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { global_.emplace(); }
  static void TearDownTestSuite() { global_.reset(); }

  std::unique_ptr<CurlHttpClient> makeClient(double timeoutSeconds = 5.0) {
    return std::make_unique<CurlHttpClient>(*global_, log_, queue_.poster(),
                                            CurlHttpClient::Options{timeoutSeconds, 2});
  }
  // Issues one GET and runs the main queue until its callback came.
  HttpResponse fetch(CurlHttpClient& client, const std::string& url) {
    std::optional<HttpResponse> result;
    std::thread::id callbackThread;
    client.get(url, [&](HttpResponse r) {
      callbackThread = std::this_thread::get_id();
      result = std::move(r);
    });
    EXPECT_TRUE(queue_.runUntil([&] { return result.has_value(); }));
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
  s.Get("/hang", [&self](const httplib::Request&, httplib::Response&) { self.waitForRelease(); });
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
  EXPECT_EQ(r.error, "HTTP 500");
}

TEST_F(CurlHttpClientTest, RefusedConnectionIsAnError) {
  auto client = makeClient();
  HttpResponse r = fetch(*client, "http://127.0.0.1:" + std::to_string(closedPort()) + "/");
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.status, 0);
}

TEST_F(CurlHttpClientTest, ServerThatNeverAnswersTimesOut) {
  LocalHttpServer server(routes);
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
  client.reset();
  // Far below the request's own time-out: the transfer was aborted.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_FALSE(called);
}

TEST_F(CurlHttpClientTest, OnlyWebSchemesAreFetched) {
  auto client = makeClient();
  HttpResponse r = fetch(*client, "file:///etc/hostname");
  EXPECT_FALSE(r.ok());
}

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
    CurlHttpClient client(never, log_, queue_.poster(), CurlHttpClient::Options{5.0, 2, 3600.0});
    client.get("http://127.0.0.1:9/", [&](HttpResponse) { called = true; });
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_TRUE(never.why().empty()) << "the library was opened: " << never.why();
  queue_.runUntil([] { return false; }, std::chrono::milliseconds(50));
  EXPECT_FALSE(called);
}

TEST_F(CurlHttpClientTest, WithoutTheLibraryEveryRequestFailsAndTheLogSaysWhy) {
  const CurlGlobal missing("libno-such-http-library.so.9");
  LogCapture capture(log_);
  log_.setEchoToStderr(false);
  CurlHttpClient client(missing, log_, queue_.poster(), CurlHttpClient::Options{5.0, 1});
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
