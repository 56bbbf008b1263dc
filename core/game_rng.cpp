/*
 * Derives 32-bit generator seeds from the steady clock or from the world's own seed source.
 */
#include "core/game_rng.h"

#include <chrono>

#include "platform/runtime/random_seeds.h"
#include "platform/scene/services.h"

namespace glyph {

std::uint32_t clockSeed() {
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  // XOR folds the upper half in; the cast alone would drop it.
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ticks) ^ (static_cast<std::uint64_t>(ticks) >> 32));
}

void seedFromWorld(GameRng& rng, const eng::Services& services) { rng.seed(services.get<eng::RandomSeeds>().next()); }

}  // namespace glyph
