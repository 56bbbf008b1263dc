// How components that animate themselves (particle bursts, idle UI motion)
// learn the frame's delta time without depending on the clock: the frame
// loop provides this hook as a service and points it at the clock.
#pragma once

#include <cmath>
#include <functional>

#include "platform/scene/services.h"

namespace eng {

struct FrameDeltaHook {
  std::function<float()> seconds;  // scaled game time of the current frame
};

// Used while no hook is provided, as in tests that step a world by hand.
inline constexpr float kDefaultFrameDelta = 1.0f / 60.0f;

// The hook's answer, or the default without one; a negative or non-finite
// delta reads as 0 so that a broken clock freezes motion instead of
// scrambling it.
inline float frameDeltaSeconds(const Services& services) {
  const FrameDeltaHook* hook = services.find<FrameDeltaHook>();
  if (!hook || !hook->seconds) return kDefaultFrameDelta;
  const float dt = hook->seconds();
  return std::isfinite(dt) && dt > 0 ? dt : 0.0f;
}

}  // namespace eng
