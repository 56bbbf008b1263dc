// The random generators of the game's components. Each is seeded from the
// clock when made and again, when it comes to life in a world, from the
// world's RandomSeeds, so that a run with a fixed seed plays the same way
// every time.
#pragma once

#include <cstdint>
#include <random>

namespace eng {
class Services;
}

namespace glyph {

using GameRng = std::mt19937;

std::uint32_t clockSeed();
// From the world's RandomSeeds, which the engine always provides.
void seedFromWorld(GameRng& rng, const eng::Services& services);

}  // namespace glyph
