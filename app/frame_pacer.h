// Keeps a window's frame loop at the display's rate without spinning: with
// vsync the display paces presenting and the pacer only steps in when it
// does not (a frame with nothing new that was not shown, a hidden window, a
// driver that ignores the request); without vsync it sleeps up to the next
// frame's due time.
#pragma once

#include <chrono>

namespace glyph {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  FramePacer(int refreshHz, bool vsync);

  // Called right after a frame was presented; answers how long to sleep
  // before the next one.
  Clock::duration delayAfterPresent(Clock::time_point now) { return delayAfterFrame(now, true); }
  // The same after a frame that was shown or, when nothing in it changed,
  // not: a frame not shown is never paced by the display, so a still screen
  // runs one cheap frame a period and sleeps the rest.
  Clock::duration delayAfterFrame(Clock::time_point now, bool shown);

  Clock::duration period() const { return period_; }

 private:
  Clock::duration period_;
  bool vsync_;
  bool started_ = false;
  Clock::time_point last_{};  // when the previous frame was done
  Clock::time_point due_{};   // when the next frame is due, without vsync
};

}  // namespace glyph
