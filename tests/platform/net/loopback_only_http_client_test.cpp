/*
 * Checks the guard that lets an HTTP client talk to this machine alone. The first test covers the
 * decision about a URL, the second what follows from it: a loopback request reaches the wrapped
 * client at once, and a refused one is answered with an error through the queue.
 */
#include "platform/net/loopback_only_http_client.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/platform/net/main_queue.h"

namespace eng {
namespace {

TEST(LoopbackOnlyHttpClient, KnowsThisMachineFromEverywhereElse) {
  struct Case {
    std::string_view url;
    bool loopback;
  } cases[] = {
      {"http://127.0.0.1:8080/first_open?a=1", true},
      {"https://127.12.0.3/x", true},
      {"http://LOCALHOST/", true},
      {"http://localhost:99?q", true},
      {"http://[::1]:8080/", true},
      {"https://tracker.example.com/first_open", false},
      {"https://en.wikipedia.org/", false},
      {"http://10.0.0.1/", false},
      {"http://127.0.0.1.attacker.example/", false},
      {"http://127.0.0.1@elsewhere.example/", false},
      {"http://localhost.example/", false},
      {"http://[::2]/", false},
      {"127.0.0.1/no-scheme", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(LoopbackOnlyHttpClient::isLoopback(c.url), c.loopback) << c.url;
}

// Records what reaches it and answers at once.
class RecordingClient final : public HttpClient {
 public:
  // Holds a reference to the test's list, because the guard takes ownership of this client and the
  // test could not reach a list inside it.
  explicit RecordingClient(std::vector<std::string>& seen) : seen_(seen) {}
  void get(std::string url, Completion done) override {
    seen_.push_back(url);
    HttpResponse ok;
    ok.status = 200;
    done(std::move(ok));
  }

 private:
  std::vector<std::string>& seen_;
};

TEST(LoopbackOnlyHttpClient, PassesLoopbackOnAndRefusesTheRestLater) {
  std::vector<std::string> seen;
  testing::MainQueue queue;
  LoopbackOnlyHttpClient client(std::make_unique<RecordingClient>(seen), queue.poster());

  std::optional<HttpResponse> local, remote;
  client.get("http://127.0.0.1:1/t", [&](HttpResponse r) { local = std::move(r); });
  client.get("https://tracker.example.com/t", [&](HttpResponse r) { remote = std::move(r); });
  EXPECT_EQ(seen, std::vector<std::string>{"http://127.0.0.1:1/t"});
  // Already answered though the queue has not run, since the recorder completes inside get() and
  // the guard adds no detour.
  ASSERT_TRUE(local.has_value());
  EXPECT_TRUE(local->ok());
  EXPECT_FALSE(remote.has_value()) << "a refusal is answered through the queue, not inside get()";

  ASSERT_TRUE(queue.runUntil([&] { return remote.has_value(); }));
  EXPECT_FALSE(remote->ok());
  EXPECT_EQ(remote->error, LoopbackOnlyHttpClient::kRefusal);
}

}  // namespace
}  // namespace eng
