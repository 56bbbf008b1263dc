// The Audience Network's rewarded video as a unit of the mediation library;
// made anew before every load. A video that fails while on screen is
// reported to the library's collector instead of as a load error.
#pragma once

#include <memory>

#include "ads/mediation/ad_unit_base.h"
#include "ads/mediation/ad_util.h"
#include "ads/on_main.h"
#include "platform/adsim/fb_ads.h"

namespace glyph {

class FBRewardedVideoAd : public ADUnitBase {
 public:
  static std::unique_ptr<ADUnitBase> GenUint(const ADUnitInfo& info);
  void Init(const ADUnitInfo& info);

  void Dispose() override;
  bool occupied() const override { return false; }
  void LoadAd() override;
  void Show() override;

  void InitVideo();
  ADUtil::VideoStateChange calleeVideoStateChange;

 private:
  void reportState(bool available);
  void HandleError(const eng::adsim::FbAdError& error);

  std::unique_ptr<eng::adsim::FbRewardedVideoAd> _rewardedVideo;
  OnMain main_;
};

}  // namespace glyph
