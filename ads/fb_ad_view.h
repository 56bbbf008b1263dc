// The Audience Network's banner as a unit of the mediation library: a
// height-50 banner at the bottom of the screen that loads again every
// FBAdBroker::autoRefreshBannerItv seconds while it has been shown.
#pragma once

#include <memory>

#include "ads/mediation/ad_unit_base.h"
#include "ads/mediation/main_ticker.h"
#include "ads/on_main.h"
#include "platform/adsim/fb_ads.h"

namespace glyph {

class FBAdView : public ADUnitBase {
 public:
  static std::unique_ptr<ADUnitBase> GenUint(const ADUnitInfo& info);
  void Init(const ADUnitInfo& info);
  ~FBAdView() override;

  void Dispose() override;
  bool occupied() const override { return false; }
  void LoadAd() override;
  void RebuildRawUnit() override;
  void DisposeRawUnit() override;
  void Show() override;
  void HideBanner() override;
  void ShowBanner() override;

  void InitBanner();
  bool hasView() const { return bannerView != nullptr; }
  // The refresh step on the library's ticker: a banner shown at least
  // autoRefreshBannerItv seconds after its last load asks for a new one.
  void AutoRefresh();

 private:
  bool _isNoFillOn1stTime = false;
  bool _hasShowed = false;
  float _lastAutoRefreshSec = 0;
  std::unique_ptr<eng::adsim::FbAdView> bannerView;
  MainTicker::Handle refreshStep_ = 0;
  OnMain main_;
};

}  // namespace glyph
