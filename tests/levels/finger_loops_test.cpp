/*
 * Runs the tutorial finger's move and tap loops on a bare engine and samples the finger at chosen
 * times. Starting a loop shows the finger in its starting pose at once, and the engine's frames
 * then drive it. A new loop replaces the running one, and destroying the finger removes its
 * tweens.
 */
#include "levels/finger_loops.h"

#include <gtest/gtest.h>

#include "platform/runtime/engine.h"
#include "platform/scene/scene_object.h"

namespace glyph {
namespace {

// A power of two, so summed steps stay exact: 0.1875 s is 12 steps and 1.25 s is 80.
constexpr float kStep = 1.0f / 64.0f;

class FingerLoopsTest : public ::testing::Test {
 protected:
  static eng::EngineOptions options() { return eng::EngineOptions::quiet(GLYPH_ASSET_DIR); }
  FingerLoopsTest() : engine(options()), finger(engine.world().create("finger")) { finger.setActive(false); }

  // Runs up to the given time since the loop began, in whole steps.
  void runTo(float seconds) {
    // The half step rounds to the nearest whole step: 0.6 s is 38.4 steps and runs 38. The elapsed
    // time carries over between calls, so times count from the first frame and not from a loop
    // started later.
    for (; elapsed + kStep / 2 < seconds; elapsed += kStep) engine.frame(kStep);
  }

  // Declared before the finger, because members are built in this order and the finger is created
  // in the engine's world.
  eng::Engine engine;
  eng::SceneObject& finger;
  float elapsed = 0;
};

TEST_F(FingerLoopsTest, TheMoveLoopPausesMovesPausesAndStartsAgain) {
  const eng::Vec3 from{-2, -2, 0};
  const eng::Vec3 to{2, 1, 0};
  fingerMoveLoop(engine.tweens(), finger, from, to);
  EXPECT_TRUE(finger.activeFlag());
  EXPECT_EQ(finger.worldPosition(), from);
  runTo(0.1875f);
  EXPECT_EQ(finger.worldPosition(), from) << "the first pause";
  runTo(1.25f);
  EXPECT_NEAR(distance(finger.worldPosition(), to), 0.0f, 1e-4f);
  runTo(1.375f);
  EXPECT_EQ(finger.worldPosition(), to) << "the second pause";
  runTo(1.4375f);
  EXPECT_NEAR(distance(finger.worldPosition(), from), 0.0f, 1e-4f) << "back at the start";
  runTo(2.0f);
  // The whole way is 5 units long (4 across, 3 up), so this asks for at least a tenth of it.
  EXPECT_GT(distance(finger.worldPosition(), from), 0.5f) << "and moving again";
  EXPECT_LT(distance(finger.worldPosition(), to), distance(from, to));

  engine.tweens().killAll();
  const eng::Vec3 stopped = finger.worldPosition();
  runTo(3.0f);
  EXPECT_EQ(finger.worldPosition(), stopped) << "only a kill of all tweens ends it";
}

TEST_F(FingerLoopsTest, TheTapLoopPressesAndReleasesInPlace) {
  const eng::Vec3 at{1, 2, 0};
  finger.setLocalScale({0.8f, 0.8f, 0.8f});  // left pressed by an earlier loop
  fingerTapLoop(engine.tweens(), finger, at);
  EXPECT_TRUE(finger.activeFlag());
  // Checked before a frame runs: the loop itself must reset the scale, or it would swing from the
  // leftover 0.8.
  EXPECT_EQ(finger.localScale(), eng::Vec3::one());
  runTo(0.1875f);
  EXPECT_EQ(finger.localScale(), eng::Vec3::one());
  runTo(0.5f);
  EXPECT_NEAR(finger.localScale().x, 0.7f, 1e-4f);
  runTo(0.8f);
  EXPECT_NEAR(finger.localScale().x, 1.0f, 1e-4f);
  runTo(1.25f);
  EXPECT_LT(finger.localScale().x, 0.8f) << "the next round presses again";
  EXPECT_EQ(finger.worldPosition(), at);
}

TEST_F(FingerLoopsTest, ANewDemonstrationEndsTheOneRunning) {
  const eng::Vec3 at{1, 2, 0};
  fingerMoveLoop(engine.tweens(), finger, {-2, -2, 0}, {2, 1, 0});
  runTo(0.6f);  // mid-move
  fingerTapLoop(engine.tweens(), finger, at);
  // The samples cover 1.9 s, more than one round of the move loop, so a surviving one would have
  // to pull the finger away.
  for (float t : {1.0f, 1.5f, 2.0f, 2.5f}) {
    runTo(t);
    EXPECT_EQ(finger.worldPosition(), at) << "the move loop still pulls at " << t << " s";
  }
}

TEST_F(FingerLoopsTest, DestroyingTheFingerEndsTheLoop) {
  fingerTapLoop(engine.tweens(), finger, {0, 0, 0});
  runTo(0.25f);
  // The reference is dead after this call; from here on only the tween count may be checked.
  finger.destroy();
  runTo(2.0f);
  EXPECT_EQ(engine.tweens().activeCount(), 0u);
}

}  // namespace
}  // namespace glyph
