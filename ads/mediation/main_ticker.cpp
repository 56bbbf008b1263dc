#include "ads/mediation/main_ticker.h"

#include <algorithm>

namespace glyph {

MainTicker::Handle MainTicker::Add(Step step) {
  const Handle handle = next_++;
  steps_.emplace_back(handle, std::move(step));
  return handle;
}

void MainTicker::Remove(Handle handle) {
  std::erase_if(steps_, [handle](const auto& entry) { return entry.first == handle; });
}

void MainTicker::operator()() {
  // A step may change the list; this frame runs the steps it started with,
  // except those removed meanwhile.
  std::vector<std::pair<Handle, Step>> now = steps_;
  for (auto& [handle, step] : now) {
    const bool still = std::any_of(steps_.begin(), steps_.end(), [h = handle](const auto& e) { return e.first == h; });
    if (still && step) step();
  }
}

}  // namespace glyph
