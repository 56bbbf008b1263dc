// The routine scheduler, a service of the world: starts routines on behalf of
// a component, resumes each once per frame when its wait is over, and ends
// them when they return, throw, are stopped or lose their owner.
#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/scene/component.h"
#include "platform/time/clock.h"
#include "platform/time/routine.h"

namespace eng {

class Log;

// Names one started routine; stays valid (and reads as not running) after
// the routine ended. A default handle names none.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

class Routines {
 public:
  // Waits count the clock's frame steps; failures go to the log when given.
  explicit Routines(const Clock& clock, Log* log = nullptr);
  ~Routines();
  Routines(const Routines&) = delete;
  Routines& operator=(const Routines&) = delete;

  // Runs the routine's first step at once, up to its first wait, so that a
  // routine started during a frame acts in that frame. It then lives while
  // owner does: destroying owner stops it. An owner already destroyed, or an
  // empty routine, starts nothing and answers an empty handle.
  RoutineHandle start(Component& owner, Routine routine);
  // For a lambda that is a coroutine: keeps the lambda (and what it captured)
  // alive as long as the routine runs, which a plain call would not.
  template <class F>
  requires std::is_invocable_r_v<Routine, F&> RoutineHandle start(Component& owner, F body) {
    auto kept = std::make_shared<F>(std::move(body));
    Routine routine = (*kept)();
    return start(owner, std::move(routine), std::move(kept));
  }

  // A routine stopped from inside itself runs on to its next wait and ends
  // there; any other is ended at once and its frame freed.
  void stop(RoutineHandle handle);
  void stopAll(const Component& owner);
  bool running(RoutineHandle handle) const;
  std::size_t runningCount() const;

  // Once per frame, after the components' updates: resumes every routine
  // whose wait is over, each at most once. Routines started during the step
  // take their next step in the next frame.
  void step();

 private:
  struct Entry {
    std::uint64_t id = 0;
    Routine::Handle handle;  // null once ended
    Weak<Component> owner;
    std::shared_ptr<void> kept;
    bool executing = false;
    bool stopRequested = false;
  };

  RoutineHandle start(Component& owner, Routine routine, std::shared_ptr<void> kept);
  Entry* find(std::uint64_t id);
  const Entry* find(std::uint64_t id) const;
  bool waitIsOver(std::size_t index);
  void resume(std::size_t index);
  void end(std::size_t index);
  void report(std::size_t index, const char* what);

  const Clock& clock_;
  Log* log_;
  std::vector<Entry> entries_;  // in start order, so sorted by id
  std::uint64_t nextId_ = 1;
  int resuming_ = 0;
  bool stepping_ = false;
};

}  // namespace eng
