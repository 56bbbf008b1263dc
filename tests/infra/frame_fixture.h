// A world with a clock, a routine scheduler and a log, stepped frame by frame
// with a fixed real step the way the game loop does it.
#pragma once

#include "platform/base/log.h"
#include "platform/scene/world.h"
#include "platform/time/clock.h"
#include "platform/time/routines.h"

namespace glyph::testing {

struct FrameWorld {
  eng::Log log;
  eng::Clock clock;
  eng::Routines routines{clock, &log};
  eng::World world;

  explicit FrameWorld(float step = 0.1f) : step_(step) {
    log.setEchoToStderr(false);
    world.services().provide(log);
    world.services().provide(clock);
    world.services().provide(routines);
  }
  ~FrameWorld() {
    // Objects go first: their routines end while the scheduler still lives.
    for (std::size_t i = 0; i < world.rootCount(); ++i) world.root(i).destroy();
    world.flushDestroyed();
  }

  void frame() {
    clock.advance(step_);
    world.update();
    routines.step();
    world.flushDestroyed();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }

 private:
  float step_;
};

}  // namespace glyph::testing
