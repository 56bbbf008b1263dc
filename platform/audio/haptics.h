// Short vibrations that confirm a touch. A desktop has no vibration motor:
// there an impact is written to the log and counted, and tests read the count.
#pragma once

#include <cstddef>

#include "platform/base/log.h"

namespace eng {

class Haptics {
 public:
  explicit Haptics(Log& log) : log_(log) {}

  void mediumImpact();
  std::size_t mediumImpacts() const { return medium_; }

 private:
  Log& log_;
  std::size_t medium_ = 0;
};

}  // namespace eng
