// The special levels as the game itself plays them: listed by the game
// scene and started by the game controller from the stored progress.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/game/game_session.h"
#include "core/field_controller.h"
#include "core/game_manager.h"
#include "levels/half_level.h"
#include "levels/memo_level.h"
#include "levels/shadow_level.h"
#include "platform/runtime/engine.h"

namespace glyph::testing {
namespace {

eng::EngineOptions headless() { return eng::EngineOptions::quiet(GLYPH_ASSET_DIR, 5); }

char kindOf(Level* level) {
  if (dynamic_cast<HalfLevel*>(level)) return 'H';
  if (dynamic_cast<ShadowLevel*>(level)) return 'S';
  if (dynamic_cast<MemoLevel*>(level)) return 'M';
  return '.';
}

std::string kinds(const GameManager& game) {
  std::string out;
  for (Level* level : game.allSpecialLevels) out += kindOf(level);
  return out;
}

// The kinds of the game's special list, read from a game of its own.
std::string specialKinds() {
  eng::Engine engine(headless());
  GameSession session(engine);
  return session.ok() ? kinds(*GameManager::Instance) : std::string();
}

TEST(SpecialLevelsInTheGame, TheSpecialListMixesTheKinds) {
  const std::string list = specialKinds();
  ASSERT_FALSE(list.empty()) << "the game scene loads";
  for (char kind : std::string("HSM")) EXPECT_GE(std::count(list.begin(), list.end(), kind), 4) << kind;
  for (std::size_t i = 1; i < list.size(); ++i)
    if (list[i] != '.') {
      EXPECT_NE(list[i], list[i - 1]) << "two levels of one kind in a row at " << i << ": " << list;
    }
}

TEST(SpecialLevelsInTheGame, TheControllerStartsEachKindFromTheStoredProgress) {
  const std::string list = specialKinds();
  for (char kind : std::string("HSM")) {
    eng::Engine game(headless());
    const int index = static_cast<int>(list.find(kind));
    ASSERT_GE(index, 0);
    game.store().setInt(GameManager::kCurrIsNormalKey, 0);
    game.store().setInt(GameManager::kSpecialLevelIdKey, index);
    GameSession session(game);
    ASSERT_TRUE(session.ok());
    game.frame(1.0f / 64);
    Level* level = GameManager::Instance->currentLevel();
    ASSERT_EQ(kindOf(level), kind);
    EXPECT_TRUE(level->object().activeFlag());
    EXPECT_TRUE(GameManager::Instance->fingerPreg->activeFlag()) << kind << ": a fresh player sees the tutorial";
    if (auto* half = dynamic_cast<HalfLevel*>(level)) {
      EXPECT_EQ(half->lowerHalves().size(), 3u);
    }
    if (auto* shadow = dynamic_cast<ShadowLevel*>(level)) {
      EXPECT_EQ(shadow->shadows().size(), shadow->Array.size());
    }
    if (auto* memo = dynamic_cast<MemoLevel*>(level)) {
      EXPECT_EQ(memo->cards().size(), 6u);
      EXPECT_TRUE(memo->field()->object().activeFlag());
    }
  }
}

// A hint granted while the tutorial still runs starts its demonstration over
// the running one: the new loop takes the finger, which rests at its start
// through the loop's first pause instead of following the old loop.
TEST(SpecialLevelsInTheGame, AHintDuringTheTutorialTakesTheFingerOver) {
  const std::string list = specialKinds();
  for (char kind : std::string("HSM")) {
    eng::Engine game(headless());
    game.store().setInt(GameManager::kCurrIsNormalKey, 0);
    game.store().setInt(GameManager::kSpecialLevelIdKey, static_cast<int>(list.find(kind)));
    GameSession session(game);
    ASSERT_TRUE(session.ok());
    const float step = 1.0f / 64;
    for (int i = 0; i < 32; ++i) game.frame(step);  // the tutorial's finger is half-way through its loop
    Level* level = GameManager::Instance->currentLevel();
    const eng::SceneObject& finger = *GameManager::Instance->fingerPreg;
    level->OnHintVideoClose(true);
    const eng::Vec3 at = finger.worldPosition();
    const eng::Vec3 size = finger.localScale();
    for (int i = 0; i < 8; ++i) game.frame(step);
    EXPECT_EQ(finger.worldPosition(), at) << kind;
    EXPECT_EQ(finger.localScale(), size) << kind;
  }
}

}  // namespace
}  // namespace glyph::testing
