/*
 * Runs coroutine routines frame by frame together with a clock, a world and a log, and checks when
 * they start, resume, stop and get freed. routines.start() runs a body up to its first wait, and
 * each later frame() advances the clock and then steps the waiting routines. A routine belongs to
 * an owner component, so destroying the owner's object or calling stopAll() on the owner ends it.
 */
#include "platform/time/routines.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/scene/world.h"

namespace eng {
namespace {

class Owner : public ComponentOf<Owner> {};

// Sets its flag when the routine frame holding it is freed.
struct FrameProbe {
  bool* freed;
  ~FrameProbe() { *freed = true; }
};

class RoutinesTest : public ::testing::Test {
 protected:
  RoutinesTest() { log.setEchoToStderr(false); }

  // One frame in the order the frame loop runs it.
  void frame(float dt = 0.1f) {
    // The clock goes first so that routines.step() works with this frame's delta and not the
    // previous one.
    clock.advance(dt);
    world.update();
    routines.step();
    world.flushDestroyed();
  }
  // The flag is taken by reference because routines change it inside frame(). It is tested after
  // each frame, so the result starts at 1, and -1 means the limit ran out.
  int framesUntil(const bool& flag, int limit = 100) {
    for (int i = 1; i <= limit; ++i) {
      frame();
      if (flag) return i;
    }
    return -1;
  }

  // Members are built top down and destroyed in reverse, so routines, which is given the clock and
  // the log, goes before both of them, and object and owner are created from a finished world.
  Log log;
  LogCapture capture{log};
  Clock clock;
  World world;
  Routines routines{clock, &log};
  SceneObject& object = world.create("hint button");
  Owner& owner = object.add<Owner>();
};

// The hint countdown's shape: sum the frames' game time, one frame at a time.
Routine countdown(const Clock& clock, float seconds, float* elapsed, bool* shown) {
  *elapsed = 0;
  while (*elapsed < seconds) {
    *elapsed += clock.deltaTime();
    // The delta is added before the wait, so the frame in which the routine starts counts. With
    // 0.1 s frames and 0.5 s asked, start() leaves 0.1, four frames bring it to 0.5, and the fifth
    // finds the loop condition false.
    co_await nextFrame();
  }
  *shown = true;
}

TEST_F(RoutinesTest, TheFirstStepRunsAtOnceAndCountsTheCurrentFrame) {
  frame();
  float elapsed = -1;
  bool shown = false;
  RoutineHandle h = routines.start(owner, countdown(clock, 0.5f, &elapsed, &shown));
  EXPECT_FLOAT_EQ(elapsed, 0.1f);
  EXPECT_TRUE(routines.running(h));
  EXPECT_EQ(framesUntil(shown), 5);
  EXPECT_FALSE(routines.running(h));
}

// The wait is passed by value, so the coroutine frame owns a copy; a reference to the caller's
// temporary would dangle after start() returns.
Routine waitThenSet(WaitSeconds wait, bool* done) {
  co_await wait;
  *done = true;
}

TEST_F(RoutinesTest, GameTimeWaitsFollowTheTimeScaleAndRealTimeWaitsDoNot) {
  bool gameDone = false, realDone = false;
  routines.start(owner, waitThenSet(waitSeconds(1), &gameDone));
  routines.start(owner, waitThenSet(waitRealSeconds(1), &realDone));
  for (int i = 0; i < 5; ++i) frame();  // 0.5 s of game time
  clock.setTimeScale(0);
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_TRUE(realDone);
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_FALSE(gameDone) << "time scale 0 stops game time";
  // Each 0.1 s frame now adds 0.2 s to the 0.5 s already waited: 0.7, 0.9, then 1.1, which passes
  // the full second.
  clock.setTimeScale(2);
  frame();
  frame();
  EXPECT_FALSE(gameDone);  // 0.9 s
  frame();
  EXPECT_TRUE(gameDone);  // 1.1 s
}

TEST_F(RoutinesTest, WaitUntilTestsFromTheNextStepAndResumesOnce) {
  bool ready = false, done = false;
  int tests = 0;
  routines.start(owner, [&]() -> Routine {
    co_await waitUntil([&] {
      ++tests;
      return ready;
    });
    done = true;
  });
  EXPECT_EQ(tests, 0);
  frame();
  frame();
  EXPECT_EQ(tests, 2);
  EXPECT_FALSE(done);
  ready = true;
  frame();
  EXPECT_TRUE(done);
  frame();
  EXPECT_EQ(tests, 3);
}

TEST_F(RoutinesTest, AnAwaitedAsyncResumesOnTheStepAfterItIsResolved) {
  Promise<std::string> name;
  Promise<void> signal;
  std::vector<std::string> trace;
  routines.start(owner, [&, future = name.future(), done = signal.future()]() -> Routine {
    trace.push_back(co_await future);
    co_await done;
    trace.push_back("signalled");
  });
  frame();
  EXPECT_TRUE(trace.empty());
  name.resolve("first");
  name.resolve("second");  // the first resolution wins
  signal.resolve();        // already resolved when awaited: still waits a step
  EXPECT_TRUE(trace.empty());
  frame();
  EXPECT_EQ(trace, std::vector<std::string>{"first"});
  frame();
  EXPECT_EQ(trace, (std::vector<std::string>{"first", "signalled"}));
}

TEST_F(RoutinesTest, DestroyingTheOwnerStopsTheRoutineAndFreesItsFrame) {
  bool freed = false, resumed = false;
  RoutineHandle h = routines.start(owner, [&]() -> Routine {
    FrameProbe probe{&freed};
    co_await waitSeconds(10);
    resumed = true;
  });
  frame();
  object.destroy();
  EXPECT_FALSE(routines.running(h));
  frame();
  EXPECT_TRUE(freed);
  EXPECT_FALSE(resumed);
  EXPECT_EQ(routines.runningCount(), 0u);
}

TEST_F(RoutinesTest, RoutinesStartedInsideARoutineRunAtOnceAndStepFromTheNextFrame) {
  std::vector<std::string> trace;
  auto inner = [&]() -> Routine {
    trace.push_back("inner 1");
    co_await nextFrame();
    trace.push_back("inner 2");
  };
  routines.start(owner, [&]() -> Routine {
    co_await nextFrame();
    trace.push_back("outer starts inner");
    routines.start(owner, inner);
    trace.push_back("outer goes on");
  });
  frame();
  // The inner routine's first part runs inside start(), between the two outer lines. Its wait
  // began during this step, so it is not resumed before the following frame.
  EXPECT_EQ(trace, (std::vector<std::string>{"outer starts inner", "inner 1", "outer goes on"}));
  frame();
  EXPECT_EQ(trace.back(), "inner 2");
}

TEST_F(RoutinesTest, StopsFromInsideTakeEffectAtTheNextWait) {
  std::vector<std::string> trace;
  bool otherFreed = false;
  RoutineHandle other = routines.start(owner, [&]() -> Routine {
    FrameProbe probe{&otherFreed};
    co_await waitSeconds(10);
  });
  RoutineHandle self;
  self = routines.start(owner, [&]() -> Routine {
    // start() runs the body before it returns, so self is not assigned until this first wait is
    // reached. Without the wait, stop(self) would get the default-constructed handle.
    co_await nextFrame();
    routines.stop(other);
    trace.push_back("stopped the other");
    // Stopping the running routine does not interrupt its code: the next line still runs, and the
    // co_await after it is where the routine ends.
    routines.stop(self);
    trace.push_back("runs on to its wait");
    co_await nextFrame();
    trace.push_back("never");
  });
  frame();
  EXPECT_TRUE(otherFreed);
  EXPECT_FALSE(routines.running(self));
  frame();
  EXPECT_EQ(trace, (std::vector<std::string>{"stopped the other", "runs on to its wait"}));
}

TEST_F(RoutinesTest, StopAllEndsOnlyThatOwnersRoutines) {
  Owner& neighbour = world.create("neighbour").add<Owner>();
  auto forever = []() -> Routine {
    for (;;) co_await nextFrame();
  };
  RoutineHandle a = routines.start(owner, forever);
  RoutineHandle b = routines.start(owner, forever);
  RoutineHandle c = routines.start(neighbour, forever);
  routines.stopAll(owner);
  frame();
  EXPECT_FALSE(routines.running(a));
  EXPECT_FALSE(routines.running(b));
  EXPECT_TRUE(routines.running(c));
}

TEST_F(RoutinesTest, AThrowingRoutineIsLoggedAndEndedWithoutHarmingOthers) {
  int beats = 0;
  routines.start(owner, [&]() -> Routine {
    for (;;) {
      ++beats;
      co_await nextFrame();
    }
  });
  RoutineHandle failing = routines.start(owner, []() -> Routine {
    co_await nextFrame();
    throw std::runtime_error("no network");
  });
  RoutineHandle badCondition = routines.start(
      owner, []() -> Routine { co_await waitUntil([]() -> bool { throw std::runtime_error("bad test"); }); });
  frame();
  frame();
  EXPECT_FALSE(routines.running(failing));
  EXPECT_FALSE(routines.running(badCondition));
  EXPECT_TRUE(capture.contains("a routine of hint button failed and was ended: no network"));
  EXPECT_TRUE(capture.contains("bad test"));
  // One beat comes from start() and one from each of the two frames.
  EXPECT_EQ(beats, 3);
}

TEST_F(RoutinesTest, ACapturingLambdaLivesAsLongAsItsRoutine) {
  std::vector<std::string> trace;
  // A lambda coroutine reaches its captures through the lambda object, so start() has to keep that
  // object until the routine ends.
  routines.start(owner, [&trace, text = std::string(64, 'x')]() -> Routine {
    co_await nextFrame();
    trace.push_back(text);  // the lambda object is gone if nobody kept it
  });
  frame();
  ASSERT_EQ(trace.size(), 1u);
  EXPECT_EQ(trace[0], std::string(64, 'x'));
}

TEST_F(RoutinesTest, NothingStartsOnADestroyedOwner) {
  bool ran = false;
  object.destroy();
  RoutineHandle h = routines.start(owner, [&]() -> Routine {
    ran = true;
    co_return;
  });
  EXPECT_FALSE(h);
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace eng
