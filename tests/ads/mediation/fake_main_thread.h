// The game's main-thread queue in miniature: units post to it from any
// thread, the test drains it on its own thread when it chooses.
#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace glyph::testing {

class FakeMainThread {
 public:
  void post(std::function<void()> action) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(action));
  }
  // Runs everything queued, including what the actions queue themselves.
  int drain() {
    int ran = 0;
    for (;;) {
      std::function<void()> next;
      {
        std::lock_guard lock(mutex_);
        if (queue_.empty()) return ran;
        next = std::move(queue_.front());
        queue_.pop_front();
      }
      next();
      ++ran;
    }
  }
  std::size_t pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::deque<std::function<void()>> queue_;
};

}  // namespace glyph::testing
