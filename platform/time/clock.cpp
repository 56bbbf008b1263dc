#include "platform/time/clock.h"

namespace eng {

void Clock::advance(float realDt) {
  // A clock that went backwards or a broken timer reading is no time at all.
  const float real = realDt > 0 ? realDt : 0.0f;
  const float step = maxDelta_ > 0 && real > maxDelta_ ? maxDelta_ : real;
  realTime_ += static_cast<double>(real);
  realDeltaTime_ = step;
  deltaTime_ = step * timeScale_;
  time_ += static_cast<double>(deltaTime_);
  ++frames_;
}

void Clock::setTimeScale(float scale) { timeScale_ = scale > 0 ? scale : 0.0f; }

}  // namespace eng
