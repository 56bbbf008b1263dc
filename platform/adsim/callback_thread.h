// A thread of a stand-in ad network's own, on which it delivers its
// callbacks as the phone SDKs do: tasks run one at a time in the order
// posted. Tests wait for it to go idle instead of sleeping.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace eng::adsim {

class CallbackThread {
 public:
  explicit CallbackThread(std::string name);
  // Runs what is already posted, then ends the thread.
  ~CallbackThread();
  CallbackThread(const CallbackThread&) = delete;
  CallbackThread& operator=(const CallbackThread&) = delete;

  void post(std::function<void()> task);
  // Blocks until every task posted so far has run.
  void waitIdle();
  // Whether the caller is this thread.
  bool isCurrent() const { return std::this_thread::get_id() == thread_.get_id(); }
  const std::string& name() const { return name_; }

 private:
  void run();

  std::string name_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> tasks_;
  bool running_ = false;  // a task is being run
  bool stopping_ = false;
  std::thread thread_;  // last: starts once the rest is ready
};

}  // namespace eng::adsim
