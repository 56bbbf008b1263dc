/*
 * Wraps the network's interstitial, whose native object is replaced for each load.
 * InitInterstitial builds it and routes its callbacks to the library's events through main_;
 * LoadAd calls that first, then starts the load, and Show presents the object loaded last.
 */
#include "ads/fb_interstitial_ad.h"

#include "ads/fb_ad_broker.h"
#include "ads/mediation/ad_util.h"

namespace glyph {

using eng::adsim::FbAdError;

std::unique_ptr<ADUnitBase> FBInterstitialAd::GenUint(const ADUnitInfo& info) {
  auto unit = std::make_unique<FBInterstitialAd>();
  unit->Init(info);
  return unit;
}

void FBInterstitialAd::Init(const ADUnitInfo& info) {
  InitUint(info);
  InitInterstitial();
}

void FBInterstitialAd::InitInterstitial() {
  eng::adsim::AdContext* sdk = FBAdBroker::Sdk();
  if (!sdk) return;
  // Assigning destroys the previous ad object, so the callbacks have to be set again on the new
  // one below.
  _interstitial = std::make_unique<eng::adsim::FbInterstitialAd>(*sdk, _key());
  if (eng::SceneObject* root = ADUtil::rootObj()) _interstitial->registerOn(*root);
  eng::adsim::FbInterstitialAd& ad = *_interstitial;
  ad.onLoaded = main_.wrap<>([this] { OnLoaded(); });
  ad.onError = main_.wrap<const FbAdError&>([this](const FbAdError& e) { OnError(e.message); });
  ad.onImpression = main_.wrap<>([this] {
    // Only the first impression of a show counts.
    if (_hasImpression) return;
    _hasImpression = true;
    OnImpression();
  });
  ad.onClosed = main_.wrap<>([this] { OnClose(); });
  // The end of the ad's activity counts as a close as well, so a show can end without onClosed.
  ad.onActivityDestroyed = main_.wrap<>([this] { OnClose(); });
  ad.onClick = main_.wrap<>([this] { OnClick(); });
}

void FBInterstitialAd::LoadAd() {
  InitInterstitial();
  // Without the SDK there is no object to load, and the library is not told that a load began.
  if (!_interstitial) return;
  ADUnitBase::LoadAd();
  _interstitial->load();
}

void FBInterstitialAd::Show() {
  ADUnitBase::Show();
  // Reset before the native show, so that the first impression of this show is counted.
  _hasImpression = false;
  if (_interstitial) _interstitial->show();
}

void FBInterstitialAd::Dispose() {
  _interstitial.reset();
  ADUnitBase::Dispose();
}

}  // namespace glyph
