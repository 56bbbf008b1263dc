// Pangle's rewarded video as a unit of the mediation library; its request
// description is made once, with the reward it asks for.
#pragma once

#include <memory>

#include "ads/mediation/ad_unit_base.h"
#include "ads/on_main.h"
#include "platform/adsim/tt_ads.h"

namespace glyph {

class TTAdRewardVideoAd : public ADUnitBase {
 public:
  static std::unique_ptr<ADUnitBase> GenUint(const ADUnitInfo& info);
  void Init(const ADUnitInfo& info);

  void Dispose() override;
  bool occupied() const override { return false; }
  void LoadAd() override;
  void Show() override;

  void InitVideo();
  const eng::adsim::TtAdSlot& slot() const { return adSlot; }

 private:
  eng::adsim::TtAdSlot adSlot;
  std::shared_ptr<eng::adsim::TtVideoAd> rewardVideo;
  OnMain main_;
};

}  // namespace glyph
