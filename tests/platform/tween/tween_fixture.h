// A world, a clock and the tweens, driven one fixed frame at a time.
#pragma once

#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/scene/world.h"
#include "platform/time/clock.h"
#include "platform/tween/tweens.h"

namespace eng {

class TweensFixture : public ::testing::Test {
 protected:
  TweensFixture() { log.setEchoToStderr(false); }

  // clock, (updates), tweens, end-of-frame destruction, as the frame loop runs them
  void frame(float dt = 0.1f) {
    clock.advance(dt);
    tweens.step(clock);
    world.flushDestroyed();
  }
  void frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) frame(dt);
  }

  Log log;
  LogCapture capture{log};
  Clock clock;
  World world;
  Tweens tweens{clock, &log};
  SceneObject& tile = world.create("tile");
};

}  // namespace eng
