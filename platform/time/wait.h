// What a routine can wait for between two of its steps: the next frame, an
// amount of game or real time, or a condition. A routine writes
// `co_await waitSeconds(0.5f);` and the scheduler resumes it when that is met.
#pragma once

#include <functional>
#include <memory>

namespace eng {

struct NextFrame {};
struct WaitSeconds {
  float seconds = 0;
  bool real = false;  // real time, which runs on under time scale 0
};
struct WaitUntil {
  std::function<bool()> condition;
};

// Every wait lasts at least until the next step, so a routine never runs
// twice in one frame and a loop of zero waits cannot hang the frame.
inline NextFrame nextFrame() { return {}; }
// Counts the frames' game time, so it stretches with the time scale and
// stops under 0. Zero or less waits one frame.
inline WaitSeconds waitSeconds(float seconds) { return {seconds, false}; }
// Counts the frames' real time, unaffected by the time scale.
inline WaitSeconds waitRealSeconds(float seconds) { return {seconds, true}; }
// The condition is tested once per step, from the next step on.
inline WaitUntil waitUntil(std::function<bool()> condition) { return {std::move(condition)}; }

namespace detail {

struct AsyncFlag {
  bool resolved = false;
};

// The wait a suspended routine is in, as the scheduler tests it.
struct Wait {
  enum class Kind { Frame, GameTime, RealTime, Until, Async };
  Kind kind = Kind::Frame;
  double remaining = 0;
  std::function<bool()> until;
  std::shared_ptr<const AsyncFlag> async;
};

}  // namespace detail
}  // namespace eng
