// Work that runs across frames, written as a C++20 coroutine: a function
// returning Routine that co_awaits nextFrame(), waitSeconds(s),
// waitRealSeconds(s), waitUntil(condition) or an Async<T>. Routines (the
// scheduler) owns it once started and resumes it when its wait is over.
#pragma once

#include <coroutine>
#include <exception>
#include <type_traits>
#include <utility>

#include "platform/time/async.h"
#include "platform/time/wait.h"

namespace eng {

class Routine;

// The coroutine's promise: it records what the routine waits for, and
// accepts nothing else to await, so a foreign awaitable cannot suspend a
// routine behind the scheduler's back.
struct RoutinePromise {
  detail::Wait wait;
  std::exception_ptr error;

  Routine get_return_object();
  // Suspended at once: the scheduler runs the first step when it starts it.
  std::suspend_always initial_suspend() noexcept { return {}; }
  // Kept after the end so that the scheduler sees it done and frees it.
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception() { error = std::current_exception(); }

  std::suspend_always await_transform(NextFrame) {
    wait = {};
    return {};
  }
  std::suspend_always await_transform(WaitSeconds w) {
    wait = {};
    wait.kind = w.real ? detail::Wait::Kind::RealTime : detail::Wait::Kind::GameTime;
    wait.remaining = static_cast<double>(w.seconds);
    return {};
  }
  std::suspend_always await_transform(WaitUntil w) {
    wait = {};
    wait.kind = detail::Wait::Kind::Until;
    wait.until = std::move(w.condition);
    return {};
  }
  template <class T>
  auto await_transform(const Async<T>& future) {
    wait = {};
    wait.kind = detail::Wait::Kind::Async;
    // A default Async has no state and never resolves.
    auto state = future.state_ ? future.state_ : std::make_shared<detail::AsyncState<T>>();
    wait.async = state;
    struct Awaiter {
      std::shared_ptr<detail::AsyncState<T>> state;
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<>) const noexcept {}
      T await_resume() const {
        if constexpr (!std::is_void_v<T>) {
          if constexpr (std::is_copy_constructible_v<T>)
            return *state->value;
          else
            return std::move(*state->value);
        }
      }
    };
    return Awaiter{std::move(state)};
  }
};

class Routine {
 public:
  using promise_type = RoutinePromise;
  using Handle = std::coroutine_handle<RoutinePromise>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  // A routine never started is freed without running.
  ~Routine() { reset(); }

  bool valid() const { return static_cast<bool>(handle_); }

 private:
  friend struct RoutinePromise;
  friend class Routines;
  explicit Routine(Handle h) : handle_(h) {}
  Handle release() { return std::exchange(handle_, {}); }
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }

  Handle handle_;
};

inline Routine RoutinePromise::get_return_object() { return Routine(Routine::Handle::from_promise(*this)); }

}  // namespace eng
