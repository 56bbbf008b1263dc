/*
 * Turns elapsed frame time into a sine wave and writes it to the rect's pulse effects, which go
 * back to neutral on disable.
 */
#include "platform/ui/animated_switch.h"

#include <cmath>
#include <numbers>

#include "platform/gfx/frame_delta_hook.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/ui_rect.h"

namespace eng {

void AnimatedSwitch::advance(float dt) {
  // Negating the comparison also turns away NaN, which would otherwise stick in time_.
  if (!(dt > 0) || !std::isfinite(dt)) return;
  time_ = period > 0 ? std::fmod(time_ + dt, period) : 0;
  apply();
}

void AnimatedSwitch::onEnable() {
  // Each switch-on starts from the plain look, so that it follows on from a
  // grow-in without a jump.
  time_ = 0;
  apply();
}

void AnimatedSwitch::onDisable() {
  if (UiRect* rect = object().get<UiRect>()) {
    rect->effects.pulseScale = 1;
    rect->effects.pulseRotation = 0;
  }
}

void AnimatedSwitch::update() { advance(frameDeltaSeconds(services())); }

void AnimatedSwitch::apply() {
  UiRect* rect = object().get<UiRect>();
  if (!rect) return;
  // With period 1.2 and amplitude 0.06, time 0.3 gives wave 1 and scale 1.06; time 0.9 gives 0.94.
  const float wave = period > 0 ? std::sin(2 * std::numbers::pi_v<float> * time_ / period) : 0.0f;
  rect->effects.pulseScale = motion == Motion::Pulse ? 1 + amplitude * wave : 1.0f;
  rect->effects.pulseRotation = motion == Motion::Rock ? amplitude * wave : 0.0f;
}

}  // namespace eng
