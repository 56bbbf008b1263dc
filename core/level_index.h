// Which entry of a level list is played: the rules behind the stored level
// indices, kept apart so they can be checked with plain numbers.
#pragma once

#include <random>

namespace glyph {

// The index to store when the player moves on to `index` in a list of
// `count` levels. Past the end a random earlier level is drawn, never the
// last one (it was just played), so play never runs out; with one level
// that is 0 again.
template <class Rng>
int wrapLevelIndex(int index, int count, Rng& rng) {
  if (index <= count - 1) return index;
  if (count <= 1) return 0;
  std::uniform_int_distribution<int> pick(0, count - 2);
  return pick(rng);
}

// The entry a stored index plays: limited to the list, so an index left by
// a version with more levels still starts a level. 0 for an empty list.
int clampLevelIndex(int index, int count);

}  // namespace glyph
