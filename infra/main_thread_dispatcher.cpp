#include "infra/main_thread_dispatcher.h"

#include <deque>
#include <exception>
#include <mutex>

#include "infra/type_name.h"
#include "platform/base/exception_text.h"
#include "platform/base/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/time/wait.h"

namespace glyph {
namespace {

// The process's one queue, made on first use. The lock is recursive because
// the main thread holds it for the whole drain, and an action may enqueue
// more work from inside it.
struct ExecutionQueue {
  std::recursive_mutex lock;
  std::deque<std::function<void(MainThreadDispatcher&)>> items;
};

ExecutionQueue& executionQueue() {
  static ExecutionQueue queue;
  return queue;
}

}  // namespace

MainThreadDispatcher& MainThreadDispatcher::Instance(eng::World& world) {
  if (MainThreadDispatcher* live = instance_.get()) return *live;
  // Its awake step stores it and keeps its object across scenes.
  return world.create(typeNameOf<MainThreadDispatcher>()).add<MainThreadDispatcher>();
}

bool MainThreadDispatcher::Exists() { return static_cast<bool>(instance_); }

void MainThreadDispatcher::push(Item item) {
  ExecutionQueue& q = executionQueue();
  std::lock_guard guard(q.lock);
  q.items.push_back(std::move(item));
}

std::size_t MainThreadDispatcher::pendingCount() {
  ExecutionQueue& q = executionQueue();
  std::lock_guard guard(q.lock);
  return q.items.size();
}

void MainThreadDispatcher::Enqueue(Action action) {
  auto shared = std::make_shared<Action>(std::move(action));
  push([shared](MainThreadDispatcher& d) { d.startRoutine(d.ActionWrapper(std::move(*shared))); });
}

void MainThreadDispatcher::Enqueue(eng::Routine routine) {
  auto shared = std::make_shared<eng::Routine>(std::move(routine));
  push([shared](MainThreadDispatcher& d) { d.startRoutine(std::move(*shared)); });
}

void MainThreadDispatcher::Enqueue(Action action, float delaySeconds) {
  auto shared = std::make_shared<Action>(std::move(action));
  push([shared, delaySeconds](MainThreadDispatcher& d) {
    auto target = std::make_shared<eng::Routine>(d.ActionWrapper(std::move(*shared)));
    d.startRoutine(d.DelayWrapper(delaySeconds, std::move(target)));
  });
}

void MainThreadDispatcher::Enqueue(eng::Routine routine, float delaySeconds) {
  auto shared = std::make_shared<eng::Routine>(std::move(routine));
  push([shared, delaySeconds](MainThreadDispatcher& d) {
    d.startRoutine(d.DelayWrapper(delaySeconds, std::move(shared)));
  });
}

void MainThreadDispatcher::awake() {
  if (instance_) return;  // a second dispatcher drains the queue too, unstored
  instance_ = weakAs<MainThreadDispatcher>();
  if (!object().parent() && world()) world()->keepAcrossScenes(object());
}

void MainThreadDispatcher::onDestroy() {
  // Destroyed components read empty through the weak reference already;
  // this also drops the stale pointer so a later Instance makes a new one.
  if (instance_.sameTarget(this)) instance_.reset();
}

void MainThreadDispatcher::update() { drain(); }

void MainThreadDispatcher::drain() {
  ExecutionQueue& q = executionQueue();
  std::lock_guard guard(q.lock);
  actionFailed_ = false;
  // Work queued by an action in this pass runs in this pass too. A failed
  // action ends the pass; what is left runs next frame.
  while (!q.items.empty() && !actionFailed_) {
    Item item = std::move(q.items.front());
    q.items.pop_front();
    item(*this);
  }
}

eng::Routine MainThreadDispatcher::ActionWrapper(Action action) {
  runAction(action);
  co_await eng::nextFrame();
}

void MainThreadDispatcher::runAction(const Action& action) {
  try {
    if (action) action();
  } catch (...) {
    actionFailed_ = true;
    log().error("a queued action failed: " + eng::exceptionText(std::current_exception()));
  }
}

eng::Routine MainThreadDispatcher::DelayWrapper(float delaySeconds, std::shared_ptr<eng::Routine> target) {
  co_await eng::waitSeconds(delaySeconds);
  startRoutine(std::move(*target));
}

void MainThreadDispatcher::startAfter(float delaySeconds, std::function<void()> then) {
  startRoutine([](float delay, std::function<void()> next) -> eng::Routine {
    co_await eng::waitSeconds(delay);
    next();
  }(delaySeconds, std::move(then)));
}

void MainThreadDispatcher::startRoutine(eng::Routine routine) { routines().start(*this, std::move(routine)); }

eng::Routines& MainThreadDispatcher::routines() const { return services().get<eng::Routines>(); }

eng::Log& MainThreadDispatcher::log() const { return services().get<eng::Log>(); }

}  // namespace glyph
