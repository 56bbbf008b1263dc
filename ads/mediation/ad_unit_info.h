// One configured ad unit as the library hands it to the platform's factory
// and to the unit itself (ADUnitBase::InitUint): which network and kind, the
// network's id for it, our code for it, and where it sits in the waterfall.
#pragma once

#include <string>

#include "ads/mediation/ad_channel.h"
#include "ads/mediation/ad_type.h"

namespace glyph {

struct ADUnitInfo {
  AD_CHANNEL adChannel = AD_CHANNEL::NONE;
  AD_TYPE adType = AD_TYPE::NONE;
  std::string key;    // the network's own id of the unit (placement, slot)
  std::string code;   // our name of the unit, as reports carry it
  std::string scene;  // the scene and group the unit was configured in
  std::string group;
  int priority = 0;     // higher first, in a group ordered by priority
  double weight = 1.0;  // share of first places, in a group ordered by weight
};

}  // namespace glyph
