#include "ads/mediation/backoff_cfg.h"

#include <algorithm>
#include <cmath>

namespace glyph {

double BackoffCfg::delayAfter(int failuresInRow) const {
  if (failuresInRow <= 0) return 0.0;
  // Computed in steps so that a long run of failures stops at the cap
  // instead of overflowing to infinity.
  double delay = firstSec;
  for (int i = 1; i < failuresInRow && delay < capSec; ++i) delay *= factor;
  return std::clamp(delay, 0.0, std::max(capSec, 0.0));
}

}  // namespace glyph
