// A minimal frame loop for tests of code that runs routines: a clock with a
// fixed step, the routine scheduler, and a component that owns what starts.
#pragma once

#include "platform/base/log.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/time/clock.h"
#include "platform/time/routines.h"

namespace glyph::testing {

struct RoutineOwner : eng::ComponentOf<RoutineOwner> {};

class RoutineWorld {
 public:
  static constexpr float kStep = 1.0f / 60.0f;

  RoutineWorld() {
    log.setEchoToStderr(false);
    world.services().provide(log);
    world.services().provide(clock);
    world.services().provide(routines);
    owner = &world.create("routine owner").add<RoutineOwner>();
  }

  void start(eng::Routine routine) { routines.start(*owner, std::move(routine)); }
  // One frame as the program runs it.
  void frame() {
    clock.advance(kStep);
    world.update();
    routines.step();
    world.flushDestroyed();
  }

  eng::Log log;
  eng::Clock clock;
  eng::Routines routines{clock, &log};
  eng::World world;
  RoutineOwner* owner = nullptr;
};

}  // namespace glyph::testing
