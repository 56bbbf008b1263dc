/*
 * Plain geometry for drops: one function chooses by list order, the other by distance, and both
 * answer with an index into the caller's list.
 */
#include "levels/drop_rules.h"

namespace glyph {

std::optional<std::size_t> firstOverlapping(const eng::Bounds& held, std::span<const eng::Bounds> targets) {
  for (std::size_t i = 0; i < targets.size(); ++i)
    if (held.intersects(targets[i])) return i;
  return std::nullopt;
}

std::optional<std::size_t> nearestWithin(eng::Vec2 centre, std::span<const eng::Vec2> candidates, float limit) {
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const float d = eng::distance(centre, candidates[i]);
    // "<=" lets a later candidate at the same distance take over.
    if (d <= limit) {
      best = i;
      // The reach shrinks to the best distance so far: limit 5 with distances 4, 3, 3 gives index
      // 2.
      limit = d;
    }
  }
  return best;
}

}  // namespace glyph
