/*
 * Draws seeds from one Mersenne Twister; without a fixed seed each draw is also mixed with the
 * clock.
 */
#include "platform/runtime/random_seeds.h"

#include <chrono>

namespace eng {

namespace {
std::uint32_t clockSeed() {
  const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  // Folds in the upper 32 bits, which the cast alone would drop.
  return static_cast<std::uint32_t>(ticks ^ (ticks >> 32));
}
}  // namespace

RandomSeeds::RandomSeeds(std::optional<std::uint32_t> fixed) : fixed_(fixed), source_(fixed ? *fixed : clockSeed()) {}

std::uint32_t RandomSeeds::next() {
  if (!fixed_) return clockSeed() ^ static_cast<std::uint32_t>(source_());
  return static_cast<std::uint32_t>(source_());
}

}  // namespace eng
