// The glyph program: starts the engine, runs the game, exits cleanly.
#include <cstdio>

#include "platform/scene/world.h"

int main() {
  eng::World world;
  world.create("root");
  for (int i = 0; i < 3; ++i) {
    world.update();
    world.flushDestroyed();
  }
  std::puts("glyph: engine started and stopped cleanly");
  return 0;
}
