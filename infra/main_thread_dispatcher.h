// Hands work to the main thread: any thread may enqueue an action (or a
// routine, or either after a delay), and the dispatcher runs what is queued
// once per frame. Network callbacks, the ad library and the analytics
// services reach the game through it.
//
//   MainThreadDispatcher::Enqueue([&] { label.setText(answer); });
//   MainThreadDispatcher::Enqueue([] { retry(); }, 2.0f);  // 2 s of game time
//
// The queue belongs to the process and outlives any dispatcher; the
// dispatcher itself is a component on its own persistent object, found or
// created in the game's world by Instance(world).
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>

#include "platform/scene/component.h"
#include "platform/scene/weak.h"
#include "platform/time/routine.h"
#include "platform/time/routines.h"

namespace eng {
class World;
class Log;
}  // namespace eng

namespace glyph {

class MainThreadDispatcher : public eng::ComponentOf<MainThreadDispatcher> {
 public:
  using Action = std::function<void()>;

  // The live dispatcher; makes one on a new object named
  // "MainThreadDispatcher", kept across scenes, when there is none. Main
  // thread only.
  static MainThreadDispatcher& Instance(eng::World& world);
  static bool Exists();

  // From any thread. The queue lock is held for the append only, but the
  // main thread holds it while it runs the queue, so this blocks until the
  // current frame's queue has run. From inside a queued action it returns at
  // once and the new work runs in the same pass.
  static void Enqueue(Action action);
  static void Enqueue(eng::Routine routine);
  // A routine written as a lambda, kept alive (with its captures) while the
  // routine runs.
  template <class F>
  requires std::is_invocable_r_v<eng::Routine, F&> &&
      (!std::is_void_v<std::invoke_result_t<F&>>)static void Enqueue(F body) {
    auto kept = std::make_shared<F>(std::move(body));
    push([kept](MainThreadDispatcher& d) mutable { d.startBody(std::move(kept)); });
  }

  // The delay runs in game time (it stretches with the time scale and stops
  // under 0) from the frame that takes the item off the queue; the target
  // starts then, without the delay waiting for it to finish.
  static void Enqueue(Action action, float delaySeconds);
  static void Enqueue(eng::Routine routine, float delaySeconds);
  // Without this a routine lambda would convert to an Action, and the
  // routine it makes would be dropped unstarted.
  template <class F>
  requires std::is_invocable_r_v<eng::Routine, F&> &&
      (!std::is_void_v<std::invoke_result_t<F&>>)static void Enqueue(F body, float delaySeconds) {
    auto kept = std::make_shared<F>(std::move(body));
    push([kept, delaySeconds](MainThreadDispatcher& d) mutable {
      d.startAfter(delaySeconds, [&d, kept]() mutable { d.startBody(std::move(kept)); });
    });
  }

  // Items waiting for the next drain (for tests and diagnostics).
  static std::size_t pendingCount();

 protected:
  void awake() override;
  void update() override;
  void onDestroy() override;

 private:
  using Item = std::function<void(MainThreadDispatcher&)>;
  static void push(Item item);

  // Runs the queue under its lock until it is empty or an action failed.
  void drain();
  // Calls the action once, then waits a frame.
  eng::Routine ActionWrapper(Action action);
  // A failure is logged and ends this frame's pass over the queue.
  void runAction(const Action& action);
  eng::Routine DelayWrapper(float delaySeconds, std::shared_ptr<eng::Routine> target);
  // Waits in game time, then calls then.
  void startAfter(float delaySeconds, std::function<void()> then);
  void startRoutine(eng::Routine routine);
  template <class F>
  void startBody(std::shared_ptr<F> kept);
  // Engine services the dispatcher cannot be without; it only runs in a world.
  eng::Routines& routines() const;
  eng::Log& log() const;

  bool actionFailed_ = false;

  // The dispatcher that claimed the role first; later ones drain the same
  // queue but are not stored.
  inline static eng::Weak<MainThreadDispatcher> instance_;
};

template <class F>
void MainThreadDispatcher::startBody(std::shared_ptr<F> kept) {
  routines().start(*this, [kept]() { return (*kept)(); });
}

}  // namespace glyph
