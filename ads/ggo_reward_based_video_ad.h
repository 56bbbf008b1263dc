// The Google network's rewarded video as a unit of the mediation library.
// It reports whether a video is ready through the library's video-state
// callback, and each paid show as revenue ("reward").
#pragma once

#include <memory>

#include "ads/mediation/ad_unit_base.h"
#include "ads/mediation/ad_util.h"
#include "ads/on_main.h"
#include "platform/adsim/ggo_ads.h"

namespace glyph {

class GgoRewardBasedVideoAd : public ADUnitBase {
 public:
  static std::unique_ptr<ADUnitBase> GenUint(const ADUnitInfo& info);
  void Init(const ADUnitInfo& info);

  void Dispose() override;
  bool occupied() const override { return false; }
  void LoadAd() override;
  void Show() override;
  bool IsUnitAvaiable() override { return ADUnitBase::IsUnitAvaiable(); }

  void InitVideo();
  ADUtil::VideoStateChange calleeVideoStateChange;

 private:
  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad(const eng::adsim::GgoAdError& error);
  void HandleRewardBasedVideoOpened();
  void HandleRewardBasedVideoRewarded(const eng::adsim::GgoReward& reward);
  void HandleRewardBasedVideoClosed();
  void HandlePaidEvent(const eng::adsim::GgoAdValue& value);
  void reportState(bool available);

  std::unique_ptr<eng::adsim::GgoFullScreenAd> rewardBasedVideo;
  OnMain main_;
};

}  // namespace glyph
