/*
 * Limits an index to its list: 7 among 5 gives 4.
 */
#include "core/level_index.h"

#include <algorithm>

namespace glyph {

int clampLevelIndex(int index, int count) {
  // Otherwise std::clamp would get an upper bound below 0, which is undefined.
  if (count <= 0) return 0;
  return std::clamp(index, 0, count - 1);
}

}  // namespace glyph
