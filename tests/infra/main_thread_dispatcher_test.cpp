/*
 * Checks that work queued from any thread runs on the main thread when the world steps a frame.
 * Enqueue is static and fills one queue for the whole process, while a dispatcher component living
 * in a world drains it; plain actions, delayed actions and routines all take this path. Because
 * the queue outlives each case, the fixture insists on an empty one at the start and steps a last
 * frame at the end. Times follow from the fixture's 0.1 s frames.
 */
#include "infra/main_thread_dispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/frame_world.h"

namespace glyph {
namespace {

class MainThreadDispatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The queue belongs to the process; start each case from an empty one.
    ASSERT_EQ(MainThreadDispatcher::pendingCount(), 0u);
    // Asking with a world creates the dispatcher there if none exists; without it nothing would
    // drain the queue in these cases.
    dispatcher = &MainThreadDispatcher::Instance(fw.world);
  }
  void TearDown() override { fw.frame(); }

  testing::FrameWorld fw;
  MainThreadDispatcher* dispatcher = nullptr;
};

TEST_F(MainThreadDispatcherTest, InstanceIsOnePersistentObjectReplacedAfterDestruction) {
  EXPECT_TRUE(MainThreadDispatcher::Exists());
  EXPECT_EQ(&MainThreadDispatcher::Instance(fw.world), dispatcher);
  eng::SceneObject* obj = fw.world.find("MainThreadDispatcher");
  ASSERT_NE(obj, nullptr);
  EXPECT_TRUE(fw.world.keptAcrossScenes(*obj));
  fw.world.unloadScene();
  fw.frame();
  EXPECT_TRUE(MainThreadDispatcher::Exists());

  // Destruction takes effect at the end of the frame. From then on `dispatcher` points to a dead
  // component, so only `again` may be used.
  obj->destroy();
  fw.frame();
  EXPECT_FALSE(MainThreadDispatcher::Exists());
  MainThreadDispatcher& again = MainThreadDispatcher::Instance(fw.world);
  int ran = 0;
  MainThreadDispatcher::Enqueue([&] { ++ran; });
  fw.frame();
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(&MainThreadDispatcher::Instance(fw.world), &again);
}

TEST_F(MainThreadDispatcherTest, SecondDispatcherIsNotStoredButDrainsTheQueue) {
  eng::SceneObject& other = fw.world.create("other");
  other.add<MainThreadDispatcher>();
  EXPECT_EQ(&MainThreadDispatcher::Instance(fw.world), dispatcher);
  // With the first dispatcher's object inactive, only the second can have run the action, although
  // Instance still returns the first.
  fw.world.find("MainThreadDispatcher")->setActive(false);
  int ran = 0;
  MainThreadDispatcher::Enqueue([&] { ++ran; });
  fw.frame();
  EXPECT_EQ(ran, 1);
}

// Several producers against a draining main thread: every action runs on
// the main thread, each producer's actions in the order it queued them, and
// the results touch no lock of their own (a race here shows under TSan).
TEST_F(MainThreadDispatcherTest, ActionsFromWorkerThreadsRunOnTheMainThreadInOrder) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 300;
  const std::thread::id mainThread = std::this_thread::get_id();
  std::vector<std::vector<int>> seen(kThreads);
  // A plain int and plain vectors are enough, because only the actions write them and these are
  // expected to run on the main thread alone.
  int offMain = 0;
  std::atomic<int> started = 0;

  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    workers.emplace_back([&, t] {
      // A starting gate: each worker spins until all four have arrived, so that they really
      // compete for the queue instead of running one after another.
      ++started;
      while (started < kThreads) std::this_thread::yield();
      for (int i = 0; i < kPerThread; ++i) {
        MainThreadDispatcher::Enqueue([&, t, i] {
          if (std::this_thread::get_id() != mainThread) ++offMain;
          seen[t].push_back(i);
        });
      }
    });
  }
  std::size_t total = 0;
  // Drains while the workers are still producing, until all 4 x 300 = 1200 actions have run. The
  // frame limit turns a lost action into a failed check instead of an endless loop.
  for (int frame = 0; frame < 100000 && total < kThreads * kPerThread; ++frame) {
    fw.frame();
    total = 0;
    for (auto& s : seen) total += s.size();
  }
  // The threads use locals by reference and must be joined before the function returns. The frame
  // after it gives any surplus action a chance to run, which the exact size check would then
  // catch.
  for (auto& w : workers) w.join();
  fw.frame();

  EXPECT_EQ(offMain, 0);
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kPerThread)) << "thread " << t;
    for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
  }
}

TEST_F(MainThreadDispatcherTest, WorkerActionRunsInTheNextFrame) {
  std::vector<int> order;
  std::thread worker([&] {
    for (int i = 0; i < 3; ++i) MainThreadDispatcher::Enqueue([&order, i] { order.push_back(i); });
  });
  // Joining first guarantees that all three actions are queued before the frame; the empty list
  // then shows that Enqueue runs nothing on the caller's thread.
  worker.join();
  EXPECT_TRUE(order.empty());
  fw.frame();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST_F(MainThreadDispatcherTest, ActionQueuedFromARunningActionRunsInTheSamePass) {
  std::vector<std::string> order;
  MainThreadDispatcher::Enqueue([&] {
    order.push_back("outer");
    MainThreadDispatcher::Enqueue([&] { order.push_back("inner"); });
  });
  MainThreadDispatcher::Enqueue([&] { order.push_back("next"); });
  fw.frame();
  // The inner action joins the end of the queue, behind "next", yet still runs in this frame: the
  // pass goes on until the queue is empty and is not limited to what was there when it began. An
  // action that keeps queueing itself without a delay would thus keep the frame from ending.
  EXPECT_EQ(order, (std::vector<std::string>{"outer", "next", "inner"}));
  EXPECT_EQ(MainThreadDispatcher::pendingCount(), 0u);
}

TEST_F(MainThreadDispatcherTest, ThrowingActionIsLoggedAndTheRestRunsNextFrame) {
  eng::LogCapture capture(fw.log);
  std::vector<int> order;
  MainThreadDispatcher::Enqueue([&] { order.push_back(1); });
  MainThreadDispatcher::Enqueue([] { throw std::runtime_error("boom"); });
  MainThreadDispatcher::Enqueue([&] { order.push_back(3); });
  // The throw ends this pass after action 1 and leaves action 3 queued. The throwing action is
  // already off the queue, so the next frame goes straight to 3 and does not fail again.
  fw.frame();
  EXPECT_EQ(order, (std::vector<int>{1}));
  EXPECT_TRUE(capture.contains("boom"));
  fw.frame();
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
}

TEST_F(MainThreadDispatcherTest, DelayIsGameTimeCountedFromTheDrain) {
  fw.clock.setTimeScale(0.5f);  // 0.1 s real frames carry 0.05 s of game time
  bool ran = false;
  double ranAtReal = 0;
  MainThreadDispatcher::Enqueue(
      [&] {
        ran = true;
        ranAtReal = fw.clock.realTimeSinceStartup();
      },
      2.0f);
  // Not drained for a second: the delay has not begun.
  dispatcher->setEnabled(false);
  fw.frames(10);
  dispatcher->setEnabled(true);
  // The clock advances before the world updates, so the coming frame, which drains the queue, is
  // 0.1 s ahead of now.
  const double drainedAt = fw.clock.realTimeSinceStartup() + 0.1;
  for (int i = 0; i < 100 && !ran; ++i) fw.frame();
  ASSERT_TRUE(ran);
  // 2 s of game time at half speed last 4 s of real time. Counting from Enqueue would give about 3
  // s, as the second spent disabled would be included, and ignoring the time scale would give 2 s.
  // The tolerance covers one frame of rounding up.
  EXPECT_NEAR(ranAtReal - drainedAt, 4.0, 0.15);
}

TEST_F(MainThreadDispatcherTest, RoutinesRunAcrossFramesAndDelayedRoutinesStartLater) {
  // 0.1 s frames; a routine taken off the queue counts that frame's time too.
  std::vector<std::string> steps;
  MainThreadDispatcher::Enqueue([&]() -> eng::Routine {
    steps.push_back("first");
    co_await eng::waitSeconds(0.25f);
    steps.push_back("second");
  });
  // The coroutine reaches its captures through this lambda object, so the object must live until
  // the routine has run; as a local of the test it does.
  auto delayed = [&]() -> eng::Routine {
    steps.push_back("delayed");
    co_return;
  };
  MainThreadDispatcher::Enqueue(delayed(), 0.35f);
  // A routine lambda with a delay: kept alive with its captures until it
  // has run, not turned into a plain action.
  MainThreadDispatcher::Enqueue(
      [&, tag = std::string("delayed lambda")]() -> eng::Routine {
        steps.push_back(tag);
        co_await eng::nextFrame();
        steps.push_back(tag + " again");
      },
      0.35f);
  // By frame n, n x 0.1 s have counted: the 0.25 s wait ends in frame 3 (0.3 s) and the 0.35 s
  // delays in frame 4 (0.4 s). The lambda's wait for the next frame then ends in frame 5.
  fw.frames(2);
  EXPECT_EQ(steps, (std::vector<std::string>{"first"}));
  fw.frame();
  EXPECT_EQ(steps, (std::vector<std::string>{"first", "second"}));
  fw.frame();
  EXPECT_EQ(steps, (std::vector<std::string>{"first", "second", "delayed", "delayed lambda"}));
  fw.frame();
  EXPECT_EQ(steps.back(), "delayed lambda again");
}

}  // namespace
}  // namespace glyph
