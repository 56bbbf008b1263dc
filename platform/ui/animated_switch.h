// An idle animation that can be switched on and off: while enabled it loops a
// gentle scale pulse or rotation rock on its object's UI rect, to draw the
// eye to an offer. Switched off, the object shows its plain transform again.
#pragma once

#include "platform/scene/component.h"

namespace eng {

class AnimatedSwitch : public ComponentOf<AnimatedSwitch> {
 public:
  enum class Motion { Pulse, Rock };

  Motion motion = Motion::Pulse;
  // Pulse: the fraction the object grows and shrinks by (0.06 is 6 %).
  // Rock: degrees each way.
  float amplitude = 0.06f;
  float period = 1.2f;  // seconds per full cycle

  // Moves the loop on by dt seconds of game time; update() does this with the
  // frame's delta time.
  void advance(float dt);
  float phaseSeconds() const { return time_; }

 protected:
  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  void apply();

  float time_ = 0;
};

}  // namespace eng
