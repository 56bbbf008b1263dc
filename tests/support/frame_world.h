// A world with a clock, a routine scheduler and a log, stepped frame by
// frame with a fixed real step the way the game loop does it; routines
// started through it belong to an object of its own.
#pragma once

#include <utility>

#include "platform/base/log.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/time/clock.h"
#include "platform/time/routines.h"

namespace glyph::testing {

struct RoutineOwner : eng::ComponentOf<RoutineOwner> {};

class FrameWorld {
 public:
  // The program's frame, and a coarse one for tests that count whole tenths.
  static constexpr float kProgramStep = 1.0f / 60.0f;
  static constexpr float kCoarseStep = 0.1f;

  explicit FrameWorld(float step = kCoarseStep) : step_(step) {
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
  FrameWorld(const FrameWorld&) = delete;
  FrameWorld& operator=(const FrameWorld&) = delete;

  // Starts routine on the world's own routine owner, made with the first.
  void start(eng::Routine routine) {
    if (!owner_) owner_ = &world.create("routine owner").add<RoutineOwner>();
    routines.start(*owner_, std::move(routine));
  }
  // One frame as the program runs it.
  void frame() {
    clock.advance(step_);
    world.update();
    routines.step();
    world.flushDestroyed();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }

  eng::Log log;
  eng::Clock clock;
  eng::Routines routines{clock, &log};
  eng::World world;

 private:
  float step_;
  RoutineOwner* owner_ = nullptr;
};

}  // namespace glyph::testing
