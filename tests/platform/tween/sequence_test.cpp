/*
 * Plays tween sequences in steps of 0.1 s and checks what has moved and which callbacks have fired
 * at chosen times. A sequence is built as a chain of calls that lay tweens, pauses, callbacks and
 * other sequences on one timeline, and it accepts changes until it starts to play. From then on
 * the sequence drives its parts, so killing or completing it acts on them too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tween/tweens.h"
#include "tween_fixture.h"

namespace eng {
namespace {

class SequenceTest : public TweensFixture {
 protected:
  // move x to 1 over [0, 1], B at 0.25, a turn to 90 inserted over [0.5, 1],
  // a pause to 1.5, A at 1.5, scale to 2 over [1.5, 2.5], then "done".
  Sequence build() {
    // The append calls place things at the current end, which gives 1 + 0.5 + 1 = 2.5 s, while the
    // insert calls take a time from the start. Firing therefore follows the timeline and not the
    // order of calls: B is added after A but comes first.
    return tweens.sequence()
        .append(tweens.moveLocal(tile, {1, 0, 0}, 1).ease(Ease::Linear))
        .appendInterval(0.5f)
        .appendCallback([this] { trace.push_back("A"); })
        .append(tweens.scale(tile, {2, 2, 2}, 1).ease(Ease::Linear))
        .insertCallback(0.25f, [this] { trace.push_back("B"); })
        .insert(0.5f, tweens.rotate(tile, 90, 0.5f).ease(Ease::Linear))
        .onComplete([this] { trace.push_back("done"); });
  }
  std::vector<std::string> trace;
};

TEST_F(SequenceTest, PlaysItsTimelineWithInsertedTweensAndCallbacksInTimeOrder) {
  Sequence seq = build();
  EXPECT_FLOAT_EQ(seq.duration(), 2.5f);
  frames(3);
  EXPECT_EQ(trace, std::vector<std::string>{"B"});
  EXPECT_NEAR(tile.localPosition().x, 0.3f, 1e-5f);
  EXPECT_EQ(tile.localRotation(), 0);
  frames(4);  // 0.7 s
  // The turn runs over [0.5, 1], so at 0.7 s it has done 0.2 / 0.5 = 40% of 90 degrees.
  EXPECT_NEAR(tile.localRotation(), 36, 1e-3f);
  frames(5);  // 1.2 s
  EXPECT_EQ(tile.localPosition().x, 1);
  EXPECT_EQ(tile.localRotation(), 90);
  EXPECT_EQ(trace.size(), 1u);
  frames(3);  // 1.5 s
  EXPECT_EQ(trace, (std::vector<std::string>{"B", "A"}));
  frames(5);  // 2.0 s
  EXPECT_NEAR(tile.localScale().x, 1.5f, 1e-5f);
  frames(5);
  EXPECT_EQ(trace, (std::vector<std::string>{"B", "A", "done"}));
  EXPECT_EQ(tile.localScale(), Vec3(2, 2, 2));
  EXPECT_FALSE(seq.isActive());
}

TEST_F(SequenceTest, CompletingJumpsEveryTweenToItsEndAndFiresOnlyWhatWasNotReached) {
  for (bool withCallbacks : {true, false}) {
    SCOPED_TRACE(withCallbacks);
    tile.setLocalPosition({});
    tile.setLocalScale({1, 1, 1});
    tile.setLocalRotation(0);
    trace.clear();
    Sequence seq = build();
    frames(4);  // B fired
    // At 0.4 s the turn and the scaling have not begun, yet both must land on their end values.
    // The argument decides just whether the callbacks still ahead, A and done, are fired.
    seq.complete(withCallbacks);
    const std::vector<std::string> expected =
        withCallbacks ? std::vector<std::string>{"B", "A", "done"} : std::vector<std::string>{"B"};
    EXPECT_EQ(trace, expected);
    EXPECT_EQ(tile.localPosition(), Vec3(1, 0, 0));
    EXPECT_EQ(tile.localRotation(), 90);
    EXPECT_EQ(tile.localScale(), Vec3(2, 2, 2));
    frames(30);
    EXPECT_EQ(trace, expected) << "nothing fires twice";
  }
}

TEST_F(SequenceTest, AnIntervalThenACallbackWaitsForGameTime) {
  frame();
  int fired = 0, firedReal = 0;
  // Made during frame 1: the second counts from the moment it is made.
  tweens.sequence().appendInterval(1).appendCallback([&] { ++fired; });
  tweens.sequence().appendInterval(1).appendCallback([&] { ++firedReal; }).realTime();
  // Steps the tweens again without advancing the clock. The 0.1 s of the frame already under way
  // must not count, or the real-time callback would fire one frame early, after four more frames
  // and not five.
  tweens.step(clock);
  frames(5);  // 0.5 s
  clock.setTimeScale(0);
  frames(4);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(firedReal, 0);
  frame();  // a real second since it was made
  EXPECT_EQ(firedReal, 1);
  frames(10);
  EXPECT_EQ(fired, 0) << "time scale 0 stops it";
  clock.setTimeScale(0.5f);
  frames(9);  // 0.95 s
  EXPECT_EQ(fired, 0);
  frame();
  EXPECT_EQ(fired, 1);
}

TEST_F(SequenceTest, ACallbackKillingItsSequenceStopsTheRestOfIt) {
  // Declared before the chain because the callback captures it by reference and needs the finished
  // handle when it runs.
  Sequence seq;
  seq = tweens.sequence()
            .appendInterval(0.2f)
            .appendCallback([&] {
              trace.push_back("kills");
              seq.kill();
            })
            .appendCallback([&] { trace.push_back("same time, after the kill"); })
            .append(tweens.moveLocal(tile, {1, 0, 0}, 0.5f))
            .onComplete([&] { trace.push_back("done"); });
  frames(10);
  EXPECT_EQ(trace, std::vector<std::string>{"kills"});
  EXPECT_EQ(tile.localPosition(), Vec3(0, 0, 0));
  EXPECT_FALSE(seq.isActive());
}

TEST_F(SequenceTest, ACallbackCompletingItsSequenceFiresTheRestOnce) {
  Sequence seq;
  seq = tweens.sequence()
            .appendCallback([&] {
              trace.push_back("completes");
              // Completing from inside a callback fires the ones still ahead at once. The callback
              // now running must not fire again, nor may the others when later frames pass the 1 s
              // mark.
              seq.complete();
            })
            .appendInterval(1)
            .appendCallback([&] { trace.push_back("later"); })
            .onComplete([&] { trace.push_back("done"); });
  frames(20);
  EXPECT_EQ(trace, (std::vector<std::string>{"completes", "later", "done"}));
}

TEST_F(SequenceTest, ASequenceInsideASequencePlaysOnItsTimeline) {
  Sequence inner = tweens.sequence().appendInterval(0.2f).appendCallback([&] { trace.push_back("inner"); });
  Sequence outer = tweens.sequence()
                       .appendCallback([&] { trace.push_back("before"); })
                       .appendInterval(0.1f)
                       .append(inner)
                       .appendCallback([&] { trace.push_back("after"); });
  EXPECT_FLOAT_EQ(outer.duration(), 0.3f);
  frames(2);
  // Played on its own, inner would have fired at 0.2 s. Inside outer it starts at 0.1 s, so its
  // callback is due at 0.3 s, just ahead of "after".
  EXPECT_EQ(trace, std::vector<std::string>{"before"});
  frame();
  EXPECT_EQ(trace, (std::vector<std::string>{"before", "inner", "after"}));
  EXPECT_FALSE(inner.isActive());
}

TEST_F(SequenceTest, TakesItsTargetFromItsFirstTween) {
  SceneObject& finger = world.create("finger");
  tweens.sequence().appendInterval(0.2f).append(tweens.move(finger, {1, 0, 0}, 1)).append(tweens.move(tile, {}, 1));
  Sequence free = tweens.sequence().appendInterval(5);
  tweens.kill(finger);
  // The leading interval has no target, so the sequence takes finger from the first move and is
  // killed whole, with its later tween on tile. The one left is free, which has no tween to take a
  // target from.
  EXPECT_EQ(tweens.activeCount(), 1u);
  EXPECT_TRUE(free.isActive());
}

TEST_F(SequenceTest, RefusesChangesOnceItPlaysAndTweensThatAlreadyStarted) {
  Tween started = tweens.moveLocal(tile, {1, 0, 0}, 1);
  Sequence seq = tweens.sequence().appendInterval(1);
  frame();
  seq.append(tweens.scale(tile, {2, 2, 2}, 1));
  Sequence other = tweens.sequence().append(started);
  EXPECT_FLOAT_EQ(seq.duration(), 1);
  EXPECT_FLOAT_EQ(other.duration(), 0);
  EXPECT_EQ(capture.count("tween sequence"), 2u);
  EXPECT_TRUE(started.isActive()) << "still playing on its own";
}

TEST_F(SequenceTest, ATweenInsideASequenceIsControlledThroughTheSequence) {
  Tween inner = tweens.moveLocal(tile, {1, 0, 0}, 1).ease(Ease::Linear);
  Sequence seq = tweens.sequence().append(inner);
  frames(2);
  inner.kill();
  inner.complete();
  // The kill and the complete on inner changed nothing: x is at 0.2 after two frames and has not
  // jumped to 1.
  EXPECT_NEAR(tile.localPosition().x, 0.2f, 1e-5f);
  seq.kill();
  EXPECT_FALSE(inner.isActive());
}

}  // namespace
}  // namespace eng
