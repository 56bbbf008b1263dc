// Every authored level of both lists can be solved by a player: the
// autoplay player, making no wrong moves, solves each one on its first try.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/autoplay/level_record.h"
#include "tests/autoplay/autoplay_fixture.h"

namespace glyph::autoplay {
namespace {

using testing::PlayedGame;
using testing::StartAt;

struct ListSizes {
  int normal = 0;
  int special = 0;
};

ListSizes authoredLists() {
  PlayedGame game;
  const GameManager* gm = GameManager::Instance;
  if (!gm) return {};
  return {static_cast<int>(gm->allNormalLevels.size()), static_cast<int>(gm->allSpecialLevels.size())};
}

// Plays one level from its start; the record of how it went, or a word on
// why there is none.
std::string playOnce(StartAt start, LevelRecord& record) {
  PlayedGame game(start);
  if (!game.session().ok()) return "the game scene does not load";
  AutoplayConfig config;
  config.levels = 1;
  config.seed = 11;
  Autoplayer player(game.engine(), config);
  game.play(player, config.frameLimit + 600);
  if (!player.problem().empty()) return player.problem();
  if (player.records().empty()) return "it did not end within " + std::to_string(config.frameLimit + 600) + " frames";
  record = player.records().front();
  if (record.special != start.special || record.index != start.index) return "another level was played";
  return {};
}

TEST(EveryLevel, IsSolvedByThePlayerOnItsFirstTry) {
  const ListSizes lists = authoredLists();
  ASSERT_GT(lists.normal, 0) << "the game scene has no normal levels";
  ASSERT_GT(lists.special, 0) << "the game scene has no special levels";
  std::vector<std::string> unsolved;
  for (const bool special : {false, true}) {
    const int count = special ? lists.special : lists.normal;
    for (int i = 0; i < count; ++i) {
      LevelRecord record;
      const std::string problem = playOnce({special, i}, record);
      const std::string name = std::string(special ? "special" : "normal") + " level " + std::to_string(i);
      if (!problem.empty())
        unsolved.push_back(name + ": " + problem);
      else if (record.outcome != Outcome::Solved)
        unsolved.push_back(name + " (" + std::string(kindName(record.kind)) +
                           "): " + std::string(outcomeName(record.outcome)) + " after " +
                           std::to_string(record.frames) + " frames");
    }
  }
  std::string list;
  for (const std::string& u : unsolved) list += "\n  " + u;
  EXPECT_TRUE(unsolved.empty()) << "levels the player could not solve:" << list;
}

}  // namespace
}  // namespace glyph::autoplay
