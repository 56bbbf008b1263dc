// The player answers the store-review prompt with its first press, also when
// the dialog pops up while its finger is still down on the game (a press on
// the result page that the dialog broke off).
#include "app/autoplay/overlay_player.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "core/game_manager.h"
#include "platform/input/input.h"
#include "platform/review/review_prompt.h"
#include "tests/autoplay/autoplay_fixture.h"

namespace glyph::autoplay {
namespace {

using testing::PlayedGame;

// Well past the player's reading time and one tap; far below the frames of a
// retry.
constexpr int kFirstPressFrames = 60;

TEST(OverlayPlayer, TheFirstPressAnswersTheReviewPromptWithTheFingerUpOrLeftDown) {
  for (const bool fingerDown : {false, true}) {
    SCOPED_TRACE(fingerDown ? "finger left down on the game" : "finger up");
    PlayedGame game;
    ASSERT_TRUE(game.session().ok());
    eng::Engine& engine = game.engine();
    for (int f = 0; f < 10; ++f) engine.frame(PlayedGame::kStep);
    GameManager* manager = GameManager::Instance;
    ASSERT_NE(manager, nullptr);
    eng::ReviewPrompt* prompt = manager->ratingPrompt;
    ASSERT_NE(prompt, nullptr);

    if (fingerDown) engine.input().pushEvent({eng::PointerEvent::Kind::Down, engine.screen().size() * 0.5f});
    std::string told;
    ASSERT_TRUE(prompt->request([&](eng::ReviewAnswer a) { told = eng::reviewAnswerName(a); }));
    for (int f = 0; f < 600 && !prompt->showing(); ++f) engine.frame(PlayedGame::kStep);
    ASSERT_TRUE(prompt->showing());
    ASSERT_EQ(engine.input().pointer().held, fingerDown);

    std::mt19937 rng(11);
    OverlayPlayer player(engine, rng, 0.0, GesturePace{});
    const auto push = [&](const eng::PointerEvent& e) { engine.input().pushEvent(e); };
    int frames = 0;
    std::optional<std::string> answer;
    for (; frames < 3 * kFirstPressFrames; ++frames) {
      const bool covered = player.act(push);
      answer = player.takeAnswer();
      if (answer) break;
      ASSERT_TRUE(covered) << "the dialog covers the game until it is answered";
      engine.frame(PlayedGame::kStep);
    }
    ASSERT_TRUE(answer.has_value()) << "the dialog is still up after " << frames << " frames";
    EXPECT_LT(frames, kFirstPressFrames) << "the first press missed";
    EXPECT_FALSE(prompt->showing());
    EXPECT_EQ(*answer, told) << "the player tells the answer its press gave";
    EXPECT_FALSE(player.act(push)) << "nothing covers the game any more";
  }
}

}  // namespace
}  // namespace glyph::autoplay
