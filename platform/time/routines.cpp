#include "platform/time/routines.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/base/exception_text.h"
#include "platform/base/log.h"
#include "platform/scene/scene_object.h"

namespace eng {
namespace {

// Summed frame steps in float fall short of a round total by rounding, so a
// wait within this much of its end counts as over.
constexpr double kTimeTolerance = 1e-5;

}  // namespace

Routines::Routines(const Clock& clock, Log* log) : clock_(clock), log_(log) {}

Routines::~Routines() {
  // A frame's locals may stop other routines as they go; by index, then.
  for (std::size_t i = 0; i < entries_.size(); ++i) end(i);
}

RoutineHandle Routines::start(Component& owner, Routine routine) { return start(owner, std::move(routine), nullptr); }

RoutineHandle Routines::start(Component& owner, Routine routine, std::shared_ptr<void> kept) {
  if (!routine.valid() || owner.destroyed()) return {};
  const std::uint64_t id = nextId_++;
  entries_.push_back(Entry{id, routine.release(), owner.weak(), std::move(kept)});
  resume(entries_.size() - 1);
  return {id};
}

Routines::Entry* Routines::find(std::uint64_t id) {
  return const_cast<Entry*>(static_cast<const Routines*>(this)->find(id));
}

const Routines::Entry* Routines::find(std::uint64_t id) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                             [](const Entry& e, std::uint64_t key) { return e.id < key; });
  return it != entries_.end() && it->id == id ? &*it : nullptr;
}

void Routines::stop(RoutineHandle handle) {
  Entry* e = find(handle.id);
  if (!e || !e->handle) return;
  if (e->executing) {
    e->stopRequested = true;
    return;
  }
  end(static_cast<std::size_t>(e - entries_.data()));
}

void Routines::stopAll(const Component& owner) {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].handle && entries_[i].owner.sameTarget(&owner)) stop({entries_[i].id});
}

bool Routines::running(RoutineHandle handle) const {
  const Entry* e = find(handle.id);
  return e && e->handle && !e->stopRequested && !e->owner.expired();
}

std::size_t Routines::runningCount() const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) {
    return e.handle && !e.stopRequested && !e.owner.expired();
  }));
}

void Routines::step() {
  // Stepping from inside a routine would resume routines that are running.
  if (stepping_ || resuming_ > 0) {
    if (log_) log_->error("routines stepped from inside a routine; ignored");
    return;
  }
  stepping_ = true;
  const std::uint64_t firstNew = nextId_;
  // Entries are only appended during the pass (never erased), so indices stay
  // valid while routines start and stop others.
  for (std::size_t i = 0; i < entries_.size() && entries_[i].id < firstNew; ++i) {
    if (!entries_[i].handle) continue;
    if (entries_[i].owner.expired()) {
      end(i);
      continue;
    }
    if (waitIsOver(i) && entries_[i].handle) resume(i);
  }
  std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
  stepping_ = false;
}

bool Routines::waitIsOver(std::size_t index) {
  detail::Wait& wait = entries_[index].handle.promise().wait;
  switch (wait.kind) {
    case detail::Wait::Kind::Frame:
      return true;
    case detail::Wait::Kind::GameTime:
      wait.remaining -= static_cast<double>(clock_.deltaTime());
      return wait.remaining <= kTimeTolerance;
    case detail::Wait::Kind::RealTime:
      wait.remaining -= static_cast<double>(clock_.realDeltaTime());
      return wait.remaining <= kTimeTolerance;
    case detail::Wait::Kind::Async:
      return wait.async && wait.async->resolved;
    case detail::Wait::Kind::Until: {
      if (!wait.until) return true;
      // The condition may start or stop routines, this one included; the
      // frame (and the wait in it) lives on until the test is over.
      Entry* e = &entries_[index];
      e->executing = true;
      ++resuming_;
      bool over = false;
      std::exception_ptr error;
      try {
        over = wait.until();
      } catch (...) {
        error = std::current_exception();
      }
      --resuming_;
      e = &entries_[index];
      e->executing = false;
      if (error) report(index, exceptionText(error).c_str());
      if (error || e->stopRequested) {
        end(index);
        return false;
      }
      return over;
    }
  }
  return false;
}

void Routines::resume(std::size_t index) {
  Routine::Handle handle = entries_[index].handle;
  entries_[index].executing = true;
  ++resuming_;
  handle.resume();  // exceptions are caught by the promise
  --resuming_;
  Entry& e = entries_[index];  // the vector may have grown meanwhile
  e.executing = false;
  if (handle.done()) {
    if (auto error = handle.promise().error) report(index, exceptionText(error).c_str());
    end(index);
  } else if (e.stopRequested) {
    end(index);
  }
}

void Routines::end(std::size_t index) {
  Entry& e = entries_[index];
  if (!e.handle) return;
  Routine::Handle handle = std::exchange(e.handle, {});
  auto kept = std::move(e.kept);
  e.stopRequested = false;
  // Freeing the frame runs its locals' destructors, which may start or stop
  // routines: nothing of the entry is touched after this.
  handle.destroy();
  kept.reset();
}

void Routines::report(std::size_t index, const char* what) {
  if (!log_) return;
  std::string owner = "a routine";
  if (Component* c = entries_[index].owner.get(); c && c->world()) owner = "a routine of " + c->object().name();
  log_->error(owner + " failed and was ended: " + what);
}

}  // namespace eng
