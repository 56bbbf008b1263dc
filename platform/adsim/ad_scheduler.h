// Work of the stand-in ad networks that is due later: an answer after its
// load latency, a callback after a show. Due work runs on the main thread
// when the scheduler is stepped (once a frame); work meant for a network's
// own thread is handed to that thread then.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/adsim/ad_clock.h"

namespace eng::adsim {

class CallbackThread;

class AdScheduler {
 public:
  explicit AdScheduler(const AdClock& clock) : clock_(clock) {}

  // Runs task `seconds` from now, on the main thread, or on `thread` when given.
  void after(double seconds, std::function<void()> task, CallbackThread* thread = nullptr);
  // Runs or hands on everything due, in the order of due time and then of
  // scheduling; work scheduled meanwhile for now runs in the same step.
  void runDue();
  std::size_t pending() const { return tasks_.size(); }
  const AdClock& clock() const { return clock_; }

 private:
  struct Task {
    double due;
    std::uint64_t order;
    std::function<void()> run;
    CallbackThread* thread;
  };

  const AdClock& clock_;
  std::vector<Task> tasks_;
  std::uint64_t next_ = 0;
};

}  // namespace eng::adsim
