// How long a unit waits before loading again after failures: the first
// delay, growing by a factor per further failure in a row, up to a cap.
#pragma once

namespace glyph {

struct BackoffCfg {
  double firstSec = 5.0;
  double factor = 2.0;
  double capSec = 300.0;
  // A fill forgets the failures before it; otherwise they count on.
  bool resetOnSuccess = true;

  // The wait after the n-th failure in a row (n from 1).
  double delayAfter(int failuresInRow) const;
};

}  // namespace glyph
