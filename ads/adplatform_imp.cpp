/*
 * Routes each ad channel to its broker by switch, for setup and for unit creation, and remembers
 * which channels were set up. Init has to store the configuration before InitMobs runs, since
 * three of the four network setups read it.
 */
#include "ads/adplatform_imp.h"

#include "ads/engine_ads_broker.h"
#include "ads/fb_ad_broker.h"
#include "ads/ggo_ad_broker.h"
#include "ads/mediation/ad_unit_base.h"
#include "ads/tt_ad_broker.h"

namespace glyph {

std::unique_ptr<ADUnitBase> ADPlatformImp::GenUnit(const ADUnitInfo& info) {
  switch (info.adChannel) {
    case AD_CHANNEL::GOOGLE:
      return GgoAdBroker::GenUnit(info);
    case AD_CHANNEL::FACEBOOK:
      return FBAdBroker::GenUnit(info);
    case AD_CHANNEL::ENGINEADS:
      return EngineAdsBroker::GenUnit(info);
    case AD_CHANNEL::TTADS:
      return TTAdBroker::GenUnit(info);
    // A channel without an adapter yields null, so callers have to test the result.
    default:
      return nullptr;
  }
}

void ADPlatformImp::InitMobs(AD_CHANNEL channel) {
  switch (channel) {
    case AD_CHANNEL::GOOGLE:
      GgoAdBroker::InitMob();
      break;
    case AD_CHANNEL::FACEBOOK:
      FBAdBroker::InitMob(_adCfg.fbBannerAutoRefreshSec);
      break;
    case AD_CHANNEL::ENGINEADS:
      EngineAdsBroker::InitMob(_adCfg);
      break;
    case AD_CHANNEL::TTADS:
      TTAdBroker::InitMob(_adCfg);
      break;
    case AD_CHANNEL::PROMO:
    case AD_CHANNEL::KUAISHOU:
    case AD_CHANNEL::NONE:
      return;  // not marked
    default:
      break;  // the networks this game has no SDK of: only marked
  }
  inits[channel] = true;
}

bool ADPlatformImp::HasInited(AD_CHANNEL channel) const {
  // Uses find because operator[] would insert an entry and cannot be called in a const method; an
  // absent channel reads as false.
  const auto it = inits.find(channel);
  return it != inits.end() && it->second;
}

}  // namespace glyph
