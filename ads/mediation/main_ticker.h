// Per-frame steps that units hang on the game's frame (a banner's refresh
// check, for example). The game calls the ticker once per frame when it is
// not empty; a step may add or remove steps, which takes effect next frame.
// Main thread only.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace glyph {

class MainTicker {
 public:
  using Step = std::function<void()>;
  using Handle = int;

  Handle Add(Step step);
  // Removing a handle that is not there (or again) does nothing.
  void Remove(Handle handle);
  void Clear() { steps_.clear(); }

  explicit operator bool() const { return !steps_.empty(); }
  std::size_t size() const { return steps_.size(); }
  void operator()();

 private:
  std::vector<std::pair<Handle, Step>> steps_;
  Handle next_ = 1;
};

}  // namespace glyph
