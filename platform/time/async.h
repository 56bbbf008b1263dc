// A value that arrives later on the main thread: the Promise side resolves it
// once, the Async side is read or awaited by a routine
// (`T value = co_await future;`). Not thread-safe by design: work finished on
// another thread resolves its promise through the main-thread dispatcher.
#pragma once

#include <cassert>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

#include "platform/time/wait.h"

namespace eng {

namespace detail {

template <class T>
struct AsyncState : AsyncFlag {
  std::optional<T> value;
};
template <>
struct AsyncState<void> : AsyncFlag {};

}  // namespace detail

template <class T>
class Async {
 public:
  Async() = default;  // never resolves

  bool ready() const { return state_ && state_->resolved; }
  // Only once ready.
  template <class U = T>
  requires(!std::is_void_v<U>) const U& value() const {
    assert(ready() && "value of an unresolved Async");
    return *state_->value;
  }

 private:
  template <class>
  friend class Promise;
  friend struct RoutinePromise;
  explicit Async(std::shared_ptr<detail::AsyncState<T>> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::AsyncState<T>> state_;
};

template <class T>
class Promise {
 public:
  Promise() = default;

  // The first resolution wins; later ones are ignored.
  template <class U = T>
  requires(!std::is_void_v<U>) void resolve(U value) {
    if (!open()) return;
    state_->value.emplace(std::move(value));
    state_->resolved = true;
  }
  template <class U = T>
  requires std::is_void_v<U>
  void resolve() {
    if (open()) state_->resolved = true;
  }

  bool resolved() const { return state_->resolved; }
  Async<T> future() const { return Async<T>(state_); }

 private:
  bool open() const {
    assert(std::this_thread::get_id() == thread_ && "resolve on the thread that made the promise");
    return !state_->resolved;
  }

  std::shared_ptr<detail::AsyncState<T>> state_ = std::make_shared<detail::AsyncState<T>>();
  std::thread::id thread_ = std::this_thread::get_id();
};

}  // namespace eng
