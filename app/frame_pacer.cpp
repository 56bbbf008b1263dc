#include "app/frame_pacer.h"

#include <algorithm>

namespace glyph {

FramePacer::FramePacer(int refreshHz, bool vsync)
    : period_(std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(1.0 / std::clamp(refreshHz, 10, 1000)))),
      vsync_(vsync) {}

FramePacer::Clock::duration FramePacer::delayAfterFrame(Clock::time_point now, bool shown) {
  if (!started_) {
    started_ = true;
    last_ = now;
    due_ = now + period_;
    return Clock::duration::zero();
  }
  Clock::duration delay = Clock::duration::zero();
  if (vsync_) {
    // A present that returns in under half a period did not wait for the
    // display, and a frame not shown never does; make up the rest of the
    // period.
    const auto elapsed = now - last_;
    if (elapsed < period_ / 2 || (!shown && elapsed < period_)) delay = period_ - elapsed;
  } else {
    // A fixed schedule does not drift; after a long stall it starts afresh
    // rather than rushing to catch up.
    if (now > due_ + period_) due_ = now;
    delay = std::max(Clock::duration::zero(), due_ - now);
    due_ += period_;
  }
  last_ = now + delay;
  return delay;
}

}  // namespace glyph
