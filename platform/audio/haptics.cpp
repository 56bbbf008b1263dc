/*
 * Counts each medium impact and logs it at info level.
 */
#include "platform/audio/haptics.h"

namespace eng {

void Haptics::mediumImpact() {
  ++medium_;
  log_.info("haptic: medium impact");
}

}  // namespace eng
