// The mediation library's platform: sets each configured ad network up and
// makes one adapter per configured unit through the network's broker.
#pragma once

#include <map>
#include <memory>

#include "ads/mediation/ad_cfg.h"
#include "ads/mediation/ad_platform.h"

namespace glyph {

class ADPlatformImp final : public ADPlatform {
 public:
  std::unique_ptr<ADUnitBase> GenUnit(const ADUnitInfo& info) override;
  void InitMobs(AD_CHANNEL channel) override;
  void Init(const AdCfg& cfg) override { _adCfg = cfg; }
  bool HasInited(AD_CHANNEL channel) const override;

 private:
  std::map<AD_CHANNEL, bool> inits;
  AdCfg _adCfg;
};

}  // namespace glyph
