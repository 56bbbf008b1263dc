/*
 * Runs posted tasks one by one on a single thread, with one mutex guarding the queue and both
 * flags.
 */
#include "platform/adsim/callback_thread.h"

namespace eng::adsim {

CallbackThread::CallbackThread(std::string name) : name_(std::move(name)), thread_([this] { run(); }) {}

CallbackThread::~CallbackThread() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void CallbackThread::post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void CallbackThread::waitIdle() {
  std::unique_lock lock(mutex_);
  // An empty queue is not enough: run() takes a task off it before running it, so running_ has to
  // be checked too.
  idle_.wait(lock, [this] { return tasks_.empty() && !running_; });
}

void CallbackThread::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
    if (tasks_.empty()) return;  // stopping, with nothing left
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    running_ = true;
    // Unlocked so that the task itself may call post() without deadlock.
    lock.unlock();
    task();
    lock.lock();
    running_ = false;
    if (tasks_.empty()) idle_.notify_all();
  }
}

}  // namespace eng::adsim
