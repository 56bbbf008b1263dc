// Stands in for the game's dispatcher in tests: other threads post actions,
// the test thread runs them while it waits for what it expects.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace eng::testing {

class MainQueue {
 public:
  // An action posted from any thread.
  std::function<void(std::function<void()>)> poster() {
    return [this](std::function<void()> action) {
      {
        std::lock_guard lock(mutex_);
        actions_.push_back(std::move(action));
      }
      posted_.notify_all();
    };
  }

  // Runs posted actions on the calling thread until done() holds; false if
  // the limit passed first (a fault, not a timing assumption: the limit is
  // far beyond any request's time-out).
  bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      std::function<void()> action;
      {
        std::unique_lock lock(mutex_);
        if (!posted_.wait_until(lock, deadline, [this] { return !actions_.empty(); })) return done();
        action = std::move(actions_.front());
        actions_.pop_front();
      }
      action();
    }
    return true;
  }

 private:
  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> actions_;
};

}  // namespace eng::testing
