/*
 * Drives tweens through a real clock and world, one fixed 0.1 s frame at a time unless a test says
 * otherwise, and compares the animated values with hand-computed ones. A test usually makes a
 * tween, runs some frames and then controls it through its handle, its target or the manager. The
 * fixture advances the clock, steps the tweens and then flushes destroyed objects, so expectations
 * fall between whole frames. Lambdas write into locals of the test by reference, so those locals
 * have to live as long as the callbacks can run. The pool test builds its own manager in order to
 * destroy it while handles are still held.
 */
#include "platform/tween/tweens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/sprite_view.h"
#include "platform/tween/sprite_tweens.h"
#include "tween_fixture.h"

namespace eng {
namespace {

using TweensTest = TweensFixture;

// The frame counts follow from 0.4 s at 0.1 s a frame: two frames are half way, so x is 1.5 and z
// is 1, and two more land it. The end is compared with EXPECT_EQ because the last step must give
// the target itself, not a rounded interpolation.
TEST_F(TweensTest, ATweenPlaysFromTheFrameAfterItIsMadeAndLandsExactlyOnItsEnd) {
  frame();
  // Made during frame 1, as a component would.
  Tween t = tweens.move(tile, {3, -1.5f, 2}, 0.4f).ease(Ease::Linear);
  // Steps again without advancing the clock, as when the manager runs later in the frame that made
  // the tween. No time may count yet, so the tile stays at the origin.
  tweens.step(clock);
  EXPECT_EQ(tile.worldPosition(), Vec3(0, 0, 0));
  frames(2);
  EXPECT_NEAR(tile.worldPosition().x, 1.5f, 1e-5f);
  EXPECT_NEAR(tile.worldPosition().z, 1.0f, 1e-5f);
  frames(2);
  EXPECT_EQ(tile.worldPosition(), Vec3(3, -1.5f, 2));
  EXPECT_FALSE(t.isActive());
}

// Half way through, an ease-out quadratic gives 1 - (1 - 0.5)^2 = 0.75, hence 75 of 100. A linear
// curve would give 50.
TEST_F(TweensTest, TheDefaultCurveEasesOutQuadratically) {
  float v = 0;
  tweens.value({}, 0, 100, 1, [&](float x) { v = x; });
  frames(5);
  EXPECT_NEAR(v, 75, 1e-3f);
}

// The child starts at world x 10 and is moved to 0 during the delay. Seven frames are 0.7 s, of
// which 0.2 s is delay, so the move is half done: from 0 to 20 that is 10. A start read at
// creation would give 15. The goal is a world position, so under a parent at 10 the child ends at
// local x 10.
TEST_F(TweensTest, StartValuesAreReadWhenTheDelayIsOver) {
  SceneObject& parent = world.create("field");
  parent.setLocalPosition({10, 0, 0});
  SceneObject& child = parent.createChild("tile");
  tweens.move(child, {20, 0, 0}, 1).delay(0.2f).ease(Ease::Linear);
  frame();
  child.setLocalPosition({-10, 0, 0});  // world x 0, moved while the tween waits
  frames(6);                            // 0.5 s into the move
  EXPECT_NEAR(child.worldPosition().x, 10, 1e-4f);
  frames(5);
  EXPECT_EQ(child.worldPosition(), Vec3(20, 0, 0));
  EXPECT_EQ(child.localPosition(), Vec3(10, 0, 0));
}

// kill and complete, on the handle and by target, from x = 3 of a move 0 -> 10.
struct ControlCase {
  const char* name;
  std::function<void(Tweens&, Tween&, SceneObject&)> control;
  float x;        // where the tile ends
  int callbacks;  // completion callbacks fired
};

class TweenControl : public TweensFixture, public ::testing::WithParamInterface<ControlCase> {};

// GoogleTest builds the test name from this, so each case name has to be unique and made of
// letters and digits.
std::string caseName(const ::testing::TestParamInfo<ControlCase>& c) { return c.param.name; }

// Three frames of a linear one-second move put x at 3. The ten frames after the control would
// carry a surviving tween to 10, so an x still at 3 proves that a kill really stopped it.
TEST_P(TweenControl, KillLeavesTheValueAndCompleteJumpsToTheEnd) {
  int completed = 0;
  Tween t = tweens.move(tile, {10, 0, 0}, 1).ease(Ease::Linear).onComplete([&] { ++completed; });
  frames(3);
  GetParam().control(tweens, t, tile);
  frames(10);
  EXPECT_NEAR(tile.worldPosition().x, GetParam().x, 1e-4f);
  EXPECT_EQ(completed, GetParam().callbacks);
  EXPECT_FALSE(t.isActive());
  EXPECT_EQ(tweens.activeCount(), 0u);
}

// The same two questions are put through the handle, the target and the whole manager: does the
// value jump to the end, and does the callback fire? Without an argument a kill does neither and a
// complete does both; the flag of kill adds the completion, the flag of complete takes the
// callback away.
INSTANTIATE_TEST_SUITE_P(
    Tweens, TweenControl,
    ::testing::Values(
        ControlCase{"kill", [](Tweens&, Tween& handle, SceneObject&) { handle.kill(); }, 3, 0},
        ControlCase{"killCompleting", [](Tweens&, Tween& handle, SceneObject&) { handle.kill(true); }, 10, 1},
        ControlCase{"complete", [](Tweens&, Tween& handle, SceneObject&) { handle.complete(); }, 10, 1},
        ControlCase{"completeSilently", [](Tweens&, Tween& handle, SceneObject&) { handle.complete(false); }, 10, 0},
        ControlCase{"killTarget", [](Tweens& w, Tween&, SceneObject& o) { w.kill(o); }, 3, 0},
        ControlCase{"killTargetCompleting", [](Tweens& w, Tween&, SceneObject& o) { w.kill(o, true); }, 10, 1},
        ControlCase{"completeTargetSilently", [](Tweens& w, Tween&, SceneObject& o) { w.complete(o, false); }, 10, 0},
        ControlCase{"killAll", [](Tweens& w, Tween&, SceneObject&) { w.killAll(); }, 3, 0},
        ControlCase{"killAllCompleting", [](Tweens& w, Tween&, SceneObject&) { w.killAll(true); }, 10, 1}),
    caseName);

TEST_F(TweensTest, ByTargetControlsLeaveOtherTargetsAlone) {
  SceneObject& other = world.create("other");
  tweens.move(tile, {10, 0, 0}, 1);
  Tween keep = tweens.move(other, {10, 0, 0}, 1);
  tweens.kill(tile);
  EXPECT_TRUE(keep.isActive());
  EXPECT_EQ(tweens.activeCount(), 1u);
}

TEST_F(TweensTest, AnObjectIsRunningWhileATweenOrSequenceBoundToItPlays) {
  SceneObject& other = world.create("other");
  EXPECT_FALSE(tweens.running(tile));
  tweens.move(tile, {10, 0, 0}, 0.5f);
  // This sequence holds nothing but a wait, so only the object passed to sequence() can tie it to
  // other.
  tweens.sequence(other).appendInterval(1);
  EXPECT_TRUE(tweens.running(tile));
  EXPECT_TRUE(tweens.running(other));
  frames(6);  // 0.6 s
  EXPECT_FALSE(tweens.running(tile)) << "a landed tween no longer counts";
  EXPECT_TRUE(tweens.running(other));
  tweens.kill(other);
  EXPECT_FALSE(tweens.running(other));
}

TEST_F(TweensTest, KillAllButSparesOnlyTheTargetsItIsTold) {
  SceneObject& spared = world.create("spared");
  Tween kept = tweens.move(spared, {10, 0, 0}, 1);
  Sequence keptSequence = tweens.sequence(spared).appendInterval(1);
  Tween onTile = tweens.move(tile, {10, 0, 0}, 1);
  Tween unbound = tweens.value({}, 0, 1, 1, [](float) {});
  frames(2);
  // Objects are compared by address. The predicate needs an object to look at, which the unbound
  // value tween does not have.
  tweens.killAllBut([&](const SceneObject& o) { return &o == &spared; });
  EXPECT_TRUE(kept.isActive());
  EXPECT_TRUE(keptSequence.isActive());
  EXPECT_FALSE(onTile.isActive());
  EXPECT_FALSE(unbound.isActive()) << "an unbound tween is never spared";
  const float stoppedAt = tile.worldPosition().x;
  frames(10);
  EXPECT_EQ(tile.worldPosition().x, stoppedAt) << "killed where it was";
  EXPECT_GT(stoppedAt, 0);
  EXPECT_EQ(spared.worldPosition().x, 10);
}

// From 350 to 10 the short way is +20 degrees: 0.2 s gives 354 and 0.5 s gives 360, which fmod
// folds to 0. The final angle must be 10 as passed in, not the 370 that adding the turn would
// leave.
TEST_F(TweensTest, RotationTurnsTheShortWayAndEndsOnTheGivenAngle) {
  tile.setLocalRotation(350);
  tweens.rotate(tile, 10, 1).ease(Ease::Linear);
  frames(2);
  EXPECT_NEAR(tile.localRotation(), 354, 1e-3f);
  frames(3);
  EXPECT_NEAR(std::fmod(tile.localRotation(), 360.0f), 0, 1e-3f) << "passes through 0, not 180";
  frames(5);
  EXPECT_EQ(tile.localRotation(), 10);
}

// Whole rounds drop out of the difference: 0 to 190 becomes 190 - 360 = -170, and 720 to 10
// becomes -710 + 720 = 10. An exact half round comes out as +180, also for 0 to -540.
TEST(ShortestTurn, IsTheSignedTurnOfAtMostHalfARound) {
  struct Case {
    float from, to, turn;
  };
  for (Case c : {Case{350, 10, 20}, Case{10, 350, -20}, Case{0, 180, 180}, Case{0, 190, -170}, Case{-10, 10, 20},
                 Case{720, 10, 10}, Case{0, -540, 180}, Case{45, 45, 0}}) {
    EXPECT_NEAR(detail::shortestTurn(c.from, c.to), c.turn, 1e-4f) << c.from << " -> " << c.to;
  }
}

// Forty frames of 0.01 s span the 0.4 s punch finely enough to catch its peaks. Elasticity 1 must
// dip clearly below the start scale, while elasticity 0 may not go under 0.97.
TEST_F(TweensTest, APunchSwingsAboutTheStartScaleAndSettlesExactlyOnIt) {
  struct Case {
    float elasticity;
    bool swingsBelow;
  };
  for (Case c : {Case{1, true}, Case{0, false}}) {
    SCOPED_TRACE(c.elasticity);
    // Both cases use the same tile, so each one sets its start scale anew.
    tile.setLocalScale({1, 1, 1});
    tweens.punchScale(tile, {0.1f, 0.1f, 0.1f}, 0.4f, 2, c.elasticity);
    float lowest = 1, highest = 1;
    for (int i = 0; i < 40; ++i) {
      frame(0.01f);
      lowest = std::min(lowest, tile.localScale().x);
      highest = std::max(highest, tile.localScale().x);
    }
    EXPECT_GT(highest, 1.05f);
    EXPECT_EQ(lowest < 0.97f, c.swingsBelow) << "lowest " << lowest;
    EXPECT_EQ(tile.localScale(), Vec3(1, 1, 1));
  }
}

TEST_F(TweensTest, DestroyingTheTargetKillsItsTweensSilently) {
  SceneObject& other = world.create("other");
  int fired = 0;
  Tween onTile = tweens.move(tile, {10, 0, 0}, 1).onComplete([&] { ++fired; });
  // The sequence has no target of its own; it depends on the tile only through the scale tween
  // inside it. After three frames it is past the 0.2 s wait and into that tween.
  Sequence seq = tweens.sequence()
                     .appendInterval(0.2f)
                     .append(tweens.scale(tile, {2, 2, 2}, 0.5f))
                     .appendCallback([&] { ++fired; })
                     .onComplete([&] { ++fired; });
  Tween onOther = tweens.move(other, {10, 0, 0}, 1);
  frames(3);
  // The handles are checked before another frame runs, so the tweens have to end with destroy()
  // itself and not with the flush at the end of the frame.
  tile.destroy();
  EXPECT_FALSE(onTile.isActive());
  EXPECT_FALSE(seq.isActive());
  onTile.complete();  // no effect on a dead target
  seq.complete();
  frames(10);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(other.worldPosition(), Vec3(10, 0, 0));
  EXPECT_FALSE(onOther.isActive());
}

// The fade may write only alpha on top of the current colour, or the red value changed by hand
// would be overwritten in the next frame. Destroying the component ends the tween although the
// object that carried it stays active.
TEST_F(TweensTest, AComponentTweenDiesWithItsComponent) {
  auto& renderer = tile.add<SpriteView>();
  renderer.color = Color::red();
  Tween t = tweenFade(tweens, renderer, 0, 1).ease(Ease::Linear);
  frames(5);
  EXPECT_NEAR(renderer.color.a, 0.5f, 1e-5f);
  EXPECT_EQ(renderer.color.withAlpha(1), Color::red()) << "a fade keeps the colour";
  renderer.color.r = 0.5f;  // changed meanwhile: kept
  frame();
  EXPECT_EQ(renderer.color.r, 0.5f);
  renderer.destroy();
  EXPECT_FALSE(t.isActive());
  EXPECT_TRUE(tile.activeInTree());
}

// The shape of a user-interface rectangle, for the generic property tween.
class Rect : public ComponentOf<Rect> {
 public:
  Vec2 anchorOffset() const { return pos_; }
  void setAnchorOffset(Vec2 p) { pos_ = p; }

 private:
  // The start shares y = 40 with the goal of the tween below, so only x travels.
  Vec2 pos_{200, 40};
};

// The two durations end at different times. After 0.2 s the 0.4 s colour tween is half way: red
// has gone from 1 to 0.5, and blue is 1 at both ends. Eight frames in total also finish the 0.8 s
// offset tween.
TEST_F(TweensTest, AccessorPairsTweenAnyValue) {
  Rect& rect = tile.add<Rect>();
  tweens.to(rect, property(rect, &Rect::anchorOffset, &Rect::setAnchorOffset), Vec2{0, 40}, 0.8f).ease(Ease::OutQuart);
  auto& renderer = tile.add<SpriteView>();
  tweenColor(tweens, renderer, Color{0, 0, 1, 1}, 0.4f).ease(Ease::Linear);
  frames(2);
  EXPECT_NEAR(renderer.color.r, 0.5f, 1e-5f);
  EXPECT_NEAR(renderer.color.b, 1.0f, 1e-5f);
  frames(6);
  EXPECT_EQ(rect.anchorOffset(), (Vec2{0, 40}));
  EXPECT_EQ(renderer.color, (Color{0, 0, 1, 1}));
}

// At time scale 0 the frames still pass real time but no game time, so only the tween marked
// realTime() covers its 0.5 s.
TEST_F(TweensTest, RealTimeTweensRunOnUnderTimeScaleZero) {
  clock.setTimeScale(0);
  float game = 0, real = 0;
  tweens.value({}, 0, 1, 0.5f, [&](float v) { game = v; });
  tweens.value({}, 0, 1, 0.5f, [&](float v) { real = v; }).realTime();
  frames(5);
  EXPECT_EQ(game, 0);
  EXPECT_EQ(real, 1);
}

// Both tweens last 0.3 s and would end in the same step. The first one's callback kills the second
// before its turn, so the second keeps the value of the frame before and its own callback stays
// silent. The list of tweens thus has to survive being emptied while it is stepped.
TEST_F(TweensTest, ACallbackMayKillEverythingAndNothingKilledIsSteppedAgain) {
  std::vector<std::string> trace;
  tweens.value({}, 0, 1, 0.3f, [](float) {}).onComplete([&] {
    trace.push_back("first done");
    tweens.killAll();
  });
  float later = 0;
  tweens.value({}, 0, 1, 0.3f, [&](float v) { later = v; }).ease(Ease::Linear).onComplete([&] {
    trace.push_back("never");
  });
  frames(2);
  const float before = later;
  frames(5);
  EXPECT_EQ(trace, std::vector<std::string>{"first done"});
  EXPECT_EQ(later, before) << "killed in the step, before its turn";
  EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweensTest, CompletingByTargetDoesNotChaseALoopThatRestartsItself) {
  // The tutorial finger: each pass restarts itself when it completes.
  int passes = 0;
  // The lambda restarts itself by name and holds loop and passes by reference, so its sequences
  // may complete only while this test is running.
  std::function<void()> loop = [&] {
    tile.setWorldPosition({0, 0, 0});
    tweens.sequence().appendInterval(0.2f).append(tweens.move(tile, {5, 0, 0}, 1)).appendInterval(0.2f).onComplete([&] {
      ++passes;
      loop();
    });
  };
  loop();
  // One pass lasts 0.2 + 1 + 0.2 = 1.4 s, so 1.5 s ends the first and leaves the second running.
  frames(15);
  EXPECT_EQ(passes, 1);
  // Completing the second pass starts a third from within its callback. That one must be left
  // alone, or this call would never return; it is the one tween still active below.
  tweens.complete(tile);
  EXPECT_EQ(passes, 2);
  EXPECT_EQ(tweens.activeCount(), 1u);
  frames(3);
  const Vec3 at = tile.worldPosition();
  tweens.kill(tile);  // the stop of the tutorial
  frames(20);
  EXPECT_EQ(tile.worldPosition(), at);
  EXPECT_EQ(passes, 2);
}

// The callback is attached after the tween is made and still fires, so a zero duration may not
// complete inside scale() but has to wait for the step.
TEST_F(TweensTest, ZeroDurationCompletesOnTheFirstStep) {
  int fired = 0;
  tweens.scale(tile, {2, 2, 2}, 0).onComplete([&] { ++fired; });
  frame();
  EXPECT_EQ(tile.localScale(), Vec3(2, 2, 2));
  EXPECT_EQ(fired, 1);
}

// Both tweens end in the same frame, so the second reaching 1 shows that the exception did not cut
// the step short.
TEST_F(TweensTest, AThrowingCallbackIsLoggedAndTheFrameGoesOn) {
  float other = 0;
  tweens.value({}, 0, 1, 0.1f, [](float) {}).onComplete([] { throw std::runtime_error("boom"); });
  tweens.value({}, 0, 1, 0.1f, [&](float v) { other = v; });
  frame();
  EXPECT_TRUE(capture.contains("boom"));
  EXPECT_EQ(other, 1);
}

// Tweens live in their manager's pool: handles outlive the manager, and the
// cells of ended tweens are taken again by new ones, whatever their kind.
TEST(TweenPool, HandlesOutliveTheManagerAndEndedTweensMakeRoomForNewOnes) {
  Clock clock;
  World world;
  SceneObject& tile = world.create("tile");
  std::vector<Tween> held;
  Sequence sequence;
  float value = 0;
  {
    Tweens tweens(clock);
    // Each round makes 120 tweens of three kinds, and its three 0.1 s frames outlast their 0.05 s.
    // That makes 6000 tweens over the rounds with at most 120 alive at once, so cells are reused
    // across kinds.
    for (int round = 0; round < 50; ++round) {
      for (int i = 0; i < 40; ++i) {
        tweens.value({}, 0, 1, 0.05f, [&](float v) { value = v; }).onComplete([&] { value += 1; });
        tweens.move(tile, {1, 2, 0}, 0.05f);
        tweens.color({}, {[] { return Color::white(); }, [](Color) {}}, Color::black(), 0.05f);
      }
      for (int i = 0; i < 3; ++i) {
        clock.advance(0.1f);
        tweens.step();
      }
      EXPECT_EQ(tweens.activeCount(), 0u) << "round " << round;
    }
    // Ten seconds and no further step keep these unfinished when the manager is destroyed at the
    // end of the block.
    held.push_back(tweens.value({}, 0, 1, 10, [&](float v) { value = v; }));
    held.push_back(tweens.move(tile, {3, 3, 0}, 10));
    sequence = tweens.sequence().append(tweens.scale(tile, {2, 2, 1}, 1));
    EXPECT_TRUE(held[0].isActive());
  }
  // The manager is gone; its tweens read as inactive and ignore every call.
  for (Tween& t : held) {
    EXPECT_FALSE(t.isActive());
    t.ease(Ease::Linear).delay(1).onComplete([] {});
    t.complete();
  }
  EXPECT_FALSE(sequence.isActive());
  sequence.appendInterval(1);
  // Still the end of the short moves from the rounds: the move to (3, 3, 0) was never stepped, and
  // complete() on its dead handle may not jump there.
  EXPECT_EQ(tile.localPosition(), (Vec3{1, 2, 0}));
}

}  // namespace
}  // namespace eng
