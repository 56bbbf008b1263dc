// The frame clock: how much game time and real time one frame covers, and
// the game's time scale. Everything timed in the game reads it, in float
// seconds, so that pausing (time scale 0) stops it all at once.
#pragma once

#include <cstdint>

namespace eng {

// The frame loop calls advance() once per frame with the real time since the
// previous frame. For a fixed step (tests, recorded runs, headless tools) the
// loop simply passes the same realDt every frame; nothing else changes.
class Clock {
 public:
  // A stall (a breakpoint, the app in the background) counts as this much at
  // most, so that the game does not jump when it resumes.
  static constexpr float kDefaultMaxDelta = 0.25f;

  void advance(float realDt);

  // Game time of this frame: the real step times the time scale.
  float deltaTime() const { return deltaTime_; }
  // Real time of this frame, unscaled, limited by maxDelta like the game step.
  float realDeltaTime() const { return realDeltaTime_; }
  // Real time since the clock was made, stalls included in full.
  double realTimeSinceStartup() const { return realTime_; }
  // Game time since the clock was made: the sum of the frames' deltaTime.
  double time() const { return time_; }
  // Frames advanced so far; 0 before the first.
  std::uint64_t frameCount() const { return frames_; }

  float timeScale() const { return timeScale_; }
  // 0 stops game time; a negative (or not-a-number) scale counts as 0. The new
  // scale applies from the next advance, so one frame never mixes two scales.
  void setTimeScale(float scale);

  float maxDelta() const { return maxDelta_; }
  // The longest step one frame may take; 0 or less removes the limit.
  void setMaxDelta(float seconds) { maxDelta_ = seconds; }

 private:
  float deltaTime_ = 0;
  float realDeltaTime_ = 0;
  double realTime_ = 0;
  double time_ = 0;
  std::uint64_t frames_ = 0;
  float timeScale_ = 1;
  float maxDelta_ = kDefaultMaxDelta;
};

}  // namespace eng
