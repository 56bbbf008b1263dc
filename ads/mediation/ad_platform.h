// What the library needs from the game to reach real ad networks: set up a
// network, and make one unit object for a configured unit. The game installs
// one as ADUtil::platform before deploying a configuration.
#pragma once

#include <memory>

#include "ads/mediation/ad_channel.h"
#include "ads/mediation/ad_unit_info.h"

namespace glyph {

class ADUnitBase;
struct AdCfg;

class ADPlatform {
 public:
  virtual ~ADPlatform() = default;

  // A unit for the record, already given the record (InitUint); nullptr
  // when no network adapter serves this channel and type.
  virtual std::unique_ptr<ADUnitBase> GenUnit(const ADUnitInfo& info) = 0;
  // Sets up one network, once per deployment, before its first unit is made.
  virtual void InitMobs(AD_CHANNEL channel) = 0;
  // The deployed configuration, before any InitMobs.
  virtual void Init(const AdCfg& cfg) = 0;
  virtual bool HasInited(AD_CHANNEL channel) const = 0;

 protected:
  ADPlatform() = default;
  ADPlatform(const ADPlatform&) = default;
  ADPlatform& operator=(const ADPlatform&) = default;
};

}  // namespace glyph
