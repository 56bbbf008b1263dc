/*
 * Keeps delayed tasks in an unsorted list and, at each step, searches it for the earliest due one
 * until none is left.
 */
#include "platform/adsim/ad_scheduler.h"

#include <algorithm>

#include "platform/adsim/callback_thread.h"

namespace eng::adsim {

void AdScheduler::after(double seconds, std::function<void()> task, CallbackThread* thread) {
  tasks_.push_back({clock_.now() + std::max(0.0, seconds), next_++, std::move(task), thread});
}

void AdScheduler::runDue() {
  const double now = clock_.now();
  for (;;) {
    auto due = tasks_.end();
    for (auto it = tasks_.begin(); it != tasks_.end(); ++it)
      if (it->due <= now &&
          (due == tasks_.end() || it->due < due->due || (it->due == due->due && it->order < due->order)))
        due = it;
    if (due == tasks_.end()) return;
    // Taken out before it runs, since the task may call after(), which can reallocate tasks_ and
    // invalidate due.
    Task task = std::move(*due);
    tasks_.erase(due);
    if (task.thread)
      task.thread->post(std::move(task.run));
    else
      task.run();
  }
}

}  // namespace eng::adsim
