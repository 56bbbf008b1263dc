// One unit event as the library hands it to the game's collector
// (ADUtil::calleeADDataCollect): "ad_request", "ad_loaded", "ad_error",
// "ad_timeout", "ad_impression", "ad_click", "ad_reward", "ad_close".
#pragma once

#include <cstdint>
#include <string>

namespace glyph {

struct AdDataRecord {
  std::string strEvent;
  std::string source;       // the unit's channel name ("google")
  std::string unit;         // the unit's code
  std::string reason;       // the error text, "timeout", "backup" for a backup request; else empty
  double loadSec = -1.0;    // seconds from the load's start, for loaded, error and time-out; else -1
  std::int64_t game = -1;   // the game named with the unit's last request; -1 for none
  std::int64_t fcnt = 0;    // loads of this unit that filled, this run
  std::int64_t ftotal = 0;  // loads of this unit started, this run
  std::string scene;
  std::string group;
};

}  // namespace glyph
