/*
 * Checks the analytics, social and marketing services that write their calls down as JSON lines.
 * The queue's poster goes into the analytics and social constructors and holds their delayed
 * answers until runAll, so a test can look at the state before and after an answer arrives. What
 * was recorded is read back from the file, through lines(), or both.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/sim/json_line_file.h"
#include "platform/sim/recording_analytics.h"
#include "platform/sim/recording_marketing.h"
#include "platform/sim/recording_social.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

// Holds delayed actions until the test runs them, as the dispatcher would a
// few frames later.
struct DelayedQueue {
  std::vector<std::pair<std::function<void()>, float>> items;
  // The returned function keeps a pointer to this queue, so the queue must outlive the service and
  // stay where it is; the tests declare it first.
  DelayedPost poster() {
    return [this](std::function<void()> action, float delay) { items.emplace_back(std::move(action), delay); };
  }
  void runAll() {
    // The list is emptied before the actions run, so an action may post another without disturbing
    // the loop; the new one waits for the next runAll.
    for (auto& [action, delay] : std::exchange(items, {})) action();
  }
};

std::vector<std::string> fileLines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(RecordingAnalytics, CheckAnswersTheConfiguredStatusLater) {
  DelayedQueue queue;
  RecordingAnalytics analytics({{}, DependencyStatus::UnavailableMissing, 0.75f}, queue.poster());
  std::optional<DependencyStatus> answer;
  analytics.checkDependencies([&](DependencyStatus s) { answer = s; });
  ASSERT_EQ(queue.items.size(), 1u);
  EXPECT_FLOAT_EQ(queue.items[0].second, 0.75f);
  EXPECT_FALSE(answer);
  queue.runAll();
  EXPECT_EQ(answer, DependencyStatus::UnavailableMissing);
}

TEST(RecordingAnalytics, AppendsOneTypedLinePerCallToTheFile) {
  testing::TempDir dir;
  std::filesystem::path file = dir.path() / "analytics.jsonl";
  // The temporary stream closes at the end of the statement, so this line is on disk before the
  // service is built.
  std::ofstream(file) << "{\"kind\":\"earlier run\"}\n";
  DelayedQueue queue;
  RecordingAnalytics analytics({file, DependencyStatus::Available, 0.5f}, queue.poster());
  // The last value is a byte that valid UTF-8 never contains; the line must still come out as
  // valid JSON.
  std::vector<EventParameter> params = {
      {"stage", std::int64_t{3}}, {"time", 1.5}, {"mode", std::string("daily")}, {"bad", std::string("\xFF")}};
  analytics.logEvent("game_finish", params);
  analytics.setUserProperty("utm_source", "fb");

  // Read while the service is still alive, so the calls must have reached the file by themselves,
  // not on destruction.
  std::vector<std::string> lines = fileLines(file);
  ASSERT_EQ(lines.size(), 3u);  // appended, the earlier run kept
  EXPECT_EQ(lines[1],
            R"({"kind":"event","name":"game_finish","params":[{"name":"stage","int":3},{"name":"time","double":1.5},)"
            R"({"name":"mode","string":"daily"},{"name":"bad","string":")"
            "\xEF\xBF\xBD"
            R"("}]})");  // replaced, not thrown on
  EXPECT_EQ(lines[2], R"({"kind":"user_property","name":"utm_source","value":"fb"})");
  EXPECT_EQ(analytics.lines(), std::vector<std::string>(lines.begin() + 1, lines.end()));
}

// The record of a long run lives in its file, not in memory as well; one
// without a file keeps only its latest lines.
TEST(JsonLineFile, WithoutAFileOnlyTheLatestLinesAreKept) {
  JsonLineFile record({});
  // Ten past the limit, so entries 0 to 9 are dropped and the oldest one left is 10.
  const std::size_t total = JsonLineFile::kMemoryLines + 10;
  for (std::size_t i = 0; i < total; ++i) record.append("{\"n\":" + std::to_string(i) + "}");
  const std::vector<std::string> lines = record.lines();
  ASSERT_EQ(lines.size(), JsonLineFile::kMemoryLines);
  EXPECT_EQ(lines.front(), "{\"n\":10}");
  EXPECT_EQ(lines.back(), "{\"n\":" + std::to_string(total - 1) + "}");
}

TEST(RecordingSocial, InitialisesLaterAndHandsDeepLinksToTheListener) {
  DelayedQueue queue;
  RecordingSocial social({{}, true, 0.2f, "https://example.com/deferred?c=1"}, queue.poster());
  bool initCalled = false;
  std::vector<bool> shown;
  social.init([&] { initCalled = true; }, [&](bool s) { shown.push_back(s); });
  EXPECT_FALSE(social.isInitialized());
  queue.runAll();
  EXPECT_TRUE(initCalled);
  EXPECT_TRUE(social.isInitialized());

  std::vector<std::string> links;
  social.getAppLink([&](const AppLink& link) { links.push_back(link.targetUrl); });
  social.fetchDeferredAppLink([&](const AppLink& link) { links.push_back(link.targetUrl); });
  queue.runAll();
  // Handed over at once, as no runAll follows. Both calls above passed a listener, yet just one
  // entry is added.
  social.deliverDeepLink("glyph://open?utm_campaign=spring");
  EXPECT_EQ(links,
            (std::vector<std::string>{"", "https://example.com/deferred?c=1", "glyph://open?utm_campaign=spring"}));

  social.setGameShown(false);
  social.setGameShown(true);
  EXPECT_EQ(shown, (std::vector<bool>{false, true}));
}

TEST(RecordingSocial, FailedInitialisationStillCallsBack) {
  DelayedQueue queue;
  RecordingSocial social({{}, false, 0.2f, ""}, queue.poster());
  bool initCalled = false;
  // The first callback reports that initialisation ended, not that it worked, so callers have to
  // ask isInitialized. The second callback may be null.
  social.init([&] { initCalled = true; }, nullptr);
  queue.runAll();
  EXPECT_TRUE(initCalled);
  EXPECT_FALSE(social.isInitialized());
}

TEST(RecordingMarketing, MarksEventsSentBeforeInitialisation) {
  RecordingMarketing marketing({});
  marketing.trackEvent("early");
  marketing.initialize({"com.glyph.puzzle", "7000000000000000001"});
  marketing.trackEvent("achieve_level", nlohmann::json{{"level", 3}});
  std::vector<std::string> lines = marketing.lines();
  ASSERT_EQ(lines.size(), 3u);
  // The default of false makes a missing flag fail here. On the event after initialisation the key
  // is left out altogether.
  EXPECT_TRUE(nlohmann::json::parse(lines[0]).value("before_init", false));
  EXPECT_EQ(nlohmann::json::parse(lines[1])["tracker_app_id"], "7000000000000000001");
  nlohmann::json last = nlohmann::json::parse(lines[2]);
  EXPECT_EQ(last["properties"]["level"], 3);
  EXPECT_FALSE(last.contains("before_init"));
}

}  // namespace
}  // namespace eng
