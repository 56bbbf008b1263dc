// The player watches the game's rewarded videos through the pointer, as
// the stand-in ad networks serve them: a special level and a hint paid for,
// and the run's picture of the ad on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay/autoplay_run.h"
#include "app/autoplay/level_record.h"
#include "app/game/game_services.h"
#include "platform/sim/recording_analytics.h"
#include "tests/autoplay/autoplay_fixture.h"
#include "tests/support/temp_dir.h"

namespace glyph::autoplay {
namespace {

using testing::PlayedGame;
using testing::StartAt;

bool has(const std::vector<std::string>& list, const std::string& item) {
  return std::ranges::find(list, item) != list.end();
}

// The "vant_ad_event" lines of the analytics record, as position/event_type.
std::vector<std::string> adEvents(PlayedGame& game) {
  std::vector<std::string> out;
  for (const std::string& line : game.session().services().analytics().lines()) {
    const nlohmann::json j = nlohmann::json::parse(line);
    if (j.value("name", "") != "vant_ad_event") continue;
    std::string position, type;
    for (const nlohmann::json& p : j.at("params")) {
      if (p.at("name") == "position") position = p.value("string", "");
      if (p.at("name") == "event_type") type = p.value("string", "");
    }
    out.push_back(position + "/" + type);
  }
  return out;
}

TEST(AdWatching, TheSpecialLevelOfferIsPaidForWithAWatchedVideoAndLeadsToTheSpecialLevel) {
  // Level 10 offers a special level once a video is ready.
  PlayedGame game(StartAt{false, 9}, 7, 10);
  ASSERT_TRUE(game.session().ok());
  AutoplayConfig config;
  config.levels = 2;
  config.seed = 3;
  Autoplayer player(game.engine(), config);
  game.play(player, 3 * config.frameLimit);
  ASSERT_TRUE(player.problem().empty()) << player.problem();
  ASSERT_EQ(player.records().size(), 2u);
  EXPECT_TRUE(has(player.records()[0].ads, "special paid")) << describe(player.records()[0]);
  EXPECT_TRUE(player.records()[1].special) << "the video paid for the special level";
  const std::vector<std::string> events = adEvents(game);
  EXPECT_TRUE(has(events, "special_level/is_ready"));
  EXPECT_TRUE(has(events, "special_level/show"));
}

TEST(AdWatching, AHintIsWatchedWhenTheButtonSlidesIn) {
  // Over a few levels the player asks for at least one hint and sits through it.
  PlayedGame game(StartAt{false, 1}, 7, 2);
  ASSERT_TRUE(game.session().ok());
  AutoplayConfig config;
  config.levels = 6;
  config.seed = 5;
  config.hints = 1;  // a hint on every level that offers one
  Autoplayer player(game.engine(), config);
  game.play(player, 6 * config.frameLimit);
  ASSERT_TRUE(player.problem().empty()) << player.problem();
  bool hinted = false;
  for (const LevelRecord& r : player.records()) hinted = hinted || has(r.ads, "hint paid");
  EXPECT_TRUE(hinted);
  EXPECT_TRUE(has(adEvents(game), "hint/show"));
}

TEST(AdWatching, TheRunKeepsAPictureOfTheFirstAdAndNamesTheSpecialLevelPlayed) {
  PlayedGame game(StartAt{false, 9}, 7, 10);
  ASSERT_TRUE(game.session().ok());
  eng::testing::TempDir dir;
  AutoplayRunOptions options;
  options.player.levels = 2;
  options.player.seed = 3;
  options.contactSheet = dir.path() / "sheet.png";
  std::ostringstream out;
  AutoplayRun run(game.engine(), options, out);
  int adPictures = 0;
  for (long f = 0; f < 3 * options.player.frameLimit && !run.finished(); ++f) {
    run.beforeFrame();
    game.engine().frame(PlayedGame::kStep);
    if (!run.wantsPicture()) continue;
    if (run.player().adFrames() > 0) ++adPictures;
    run.keepPicture(eng::RgbaImage(36, 64, {40, 40, 40, 255}));
  }
  ASSERT_TRUE(run.finished());
  eng::Log log;
  run.finish(log);  // false here: the test engine keeps its progress in memory only
  EXPECT_EQ(adPictures, 1) << "one picture of the video, the first ad only";
  EXPECT_NE(out.str().find("contact sheet of 2 levels and an ad"), std::string::npos) << out.str();
  const std::string special = std::string(kindName(run.player().records().back())) + " 0";
  EXPECT_NE(out.str().find("autoplay: special levels played: " + special + "\n"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace glyph::autoplay
