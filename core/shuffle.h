// The in-place shuffle every level uses to deal its tiles.
#pragma once

#include <cstddef>
#include <random>
#include <utility>

namespace glyph {

// Fisher-Yates from the end: each step swaps the last unshuffled element
// with one drawn uniformly from those left, itself included, so every
// permutation is equally likely. Works on anything indexable with a size().
template <class List, class Rng>
void Shuffle(List& list, Rng& rng) {
  std::size_t n = list.size();
  while (n > 0) {
    std::uniform_int_distribution<std::size_t> pick(0, n - 1);
    const std::size_t k = pick(rng);
    --n;
    using std::swap;
    swap(list[k], list[n]);
  }
}

}  // namespace glyph
