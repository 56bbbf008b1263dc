// Every authored level of both lists can be solved by a player: the
// autoplay player, making no wrong moves, solves each one on its first try;
// and told to err, it errs on every kind.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/autoplay/level_record.h"
#include "core/level.h"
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
  config.hints = 0;  // the levels alone, without waiting for hint videos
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
        unsolved.push_back(name + " (" + std::string(kindName(record)) +
                           "): " + std::string(outcomeName(record.outcome)) + " after " +
                           std::to_string(record.frames) + " frames");
    }
  }
  std::string list;
  for (const std::string& u : unsolved) list += "\n  " + u;
  EXPECT_TRUE(unsolved.empty()) << "levels the player could not solve:" << list;
}

// Asked to always err, the player makes wrong moves on every kind of level
// from its first move on, through the same pointer path: a wrong line fails
// a pair-linking level, and the boards of the kinds that take drops or taps
// never move on.
TEST(EveryKind, TakesWrongMovesWhenAskedTo) {
  std::map<std::string, StartAt> firstOfKind;
  {
    PlayedGame game;
    const GameManager* gm = GameManager::Instance;
    ASSERT_NE(gm, nullptr);
    for (const bool special : {false, true}) {
      const auto& list = special ? gm->allSpecialLevels : gm->allNormalLevels;
      for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]) firstOfKind.try_emplace(std::string(list[i]->board().kind), StartAt{special, static_cast<int>(i)});
    }
  }
  EXPECT_EQ(firstOfKind.size(), 7u) << "a level kind is missing from the lists";
  for (const auto& [kind, start] : firstOfKind) {
    SCOPED_TRACE(kind);
    PlayedGame game(start);
    const GameManager* gm = GameManager::Instance;
    const auto& list = start.special ? gm->allSpecialLevels : gm->allNormalLevels;
    const Level& level = *list[static_cast<std::size_t>(start.index)];
    AutoplayConfig config;
    config.mistakes = 1;
    config.seed = 5;
    Autoplayer player(game.engine(), config);
    // The player waits for the board to settle before its first move.
    game.play(player, 3);
    const float before = level.board().solvedShare();
    game.play(player, 600);
    ASSERT_TRUE(player.problem().empty()) << player.problem();
    const LevelRecord& record = player.records().empty() ? player.current() : player.records().front();
    EXPECT_GT(record.mistakes, 0);
    if (kind == "pair-linking") {
      EXPECT_EQ(record.outcome, Outcome::Failed);
    } else if (kind != "memory") {  // a memory board may match by chance while exploring
      EXPECT_TRUE(player.records().empty()) << describe(player.records().front());
      EXPECT_EQ(level.board().solvedShare(), before);
    }
  }
}

// A level type that shows no board: the player cannot play it, so the run
// stops there, naming the level and the type.
struct ViewlessLevel : eng::ComponentOf<ViewlessLevel, Level> {};

TEST(EveryKind, ALevelWithoutABoardViewStopsTheRunWithTheReason) {
  PlayedGame game;
  GameManager* gm = GameManager::Instance;
  ASSERT_NE(gm, nullptr);
  ASSERT_FALSE(gm->allNormalLevels.empty());
  gm->allNormalLevels.front()->object().setActive(false);
  Level& viewless = gm->allNormalLevels.front()->object().parent()->createChild("viewless").add<ViewlessLevel>();
  gm->allNormalLevels.front() = &viewless;
  Autoplayer player(game.engine(), AutoplayConfig{});
  game.play(player, 600);
  ASSERT_TRUE(player.finished());
  EXPECT_NE(player.problem().find("its kind is not known to the player"), std::string::npos) << player.problem();
  ASSERT_EQ(player.records().size(), 1u);
  EXPECT_EQ(player.records().front().outcome, Outcome::UnknownKind);
  EXPECT_NE(describe(player.records().front()).find("unknown ViewlessLevel"), std::string::npos)
      << describe(player.records().front());
}

}  // namespace
}  // namespace glyph::autoplay
