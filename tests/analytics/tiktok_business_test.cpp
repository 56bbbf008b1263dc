/*
 * Follows one TiktokBusiness object from before its set-up to its first delivered events. Posted
 * work waits in a vector until the test runs it, so the test decides when initialisation happens
 * and can log events on both sides of that moment. The recording SDK keeps a JSON line for what
 * reaches it, which shows what was dropped.
 */
#include "analytics/tiktok_business.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/base/log.h"
#include "platform/sim/recording_marketing.h"

namespace glyph {
namespace {

TEST(TiktokBusiness, EventsBeforeInitialisationAreDropped) {
  eng::RecordingMarketing sdk({});
  eng::Log log;
  log.setEchoToStderr(false);
  eng::LogCapture capture(log);
  std::vector<std::function<void()>> uiThread;
  TiktokBusiness tiktok(sdk, log, [&](std::function<void()> work) { uiThread.push_back(std::move(work)); });

  tiktok.LogEvent("achieve_level", R"({"level":1})");
  EXPECT_TRUE(capture.contains("jc is null ... init sdk before using it"));
  EXPECT_TRUE(sdk.lines().empty());

  tiktok.Configuration().setAppId("com.glyph.puzzle").setBussinessId("7000000000000000001");
  std::optional<std::pair<bool, std::string>> answer;
  tiktok.InitializeSDK([&](bool ok, const std::string& message) { answer.emplace(ok, message); });
  EXPECT_TRUE(capture.contains("Tiktok Business Init SDK start"));
  EXPECT_FALSE(answer) << "initialisation runs on the user-interface thread";
  tiktok.LogEvent("early", "{}");  // still before it ran

  // The queue is swapped for an empty one first, so work that posts more work would not grow the
  // vector being looped over.
  for (auto& work : std::exchange(uiThread, {})) work();
  EXPECT_EQ(answer, std::make_pair(true, std::string("init sdk success")));
  EXPECT_TRUE(capture.contains("appid is :com.glyph.puzzle"));
  EXPECT_TRUE(capture.contains("tiktok business id is :7000000000000000001"));

  tiktok.LogEvent("achieve_level", R"({"level":3,"mode":"daily"})");
  tiktok.LogEvent("unlock_achievement", "not json");

  std::vector<nlohmann::json> lines;
  for (const std::string& l : sdk.lines()) lines.push_back(nlohmann::json::parse(l));
  // Set-up gives three lines (init, start_track, login) and the two events after it the rest; the
  // two logged too early leave none.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0]["kind"], "init");
  EXPECT_EQ(lines[0]["app_id"], "com.glyph.puzzle");
  EXPECT_EQ(lines[1]["kind"], "start_track");
  EXPECT_EQ(lines[2]["name"], "login");
  EXPECT_EQ(lines[3]["properties"], (nlohmann::json{{"level", 3}, {"mode", "daily"}}));
  // Text that does not parse as JSON still sends the event, with an empty object for its
  // properties.
  EXPECT_EQ(lines[4]["properties"], nlohmann::json::object());
  for (const nlohmann::json& l : lines) EXPECT_FALSE(l.contains("before_init"));
}

}  // namespace
}  // namespace glyph
