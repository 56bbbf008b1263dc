/*
 * Loads and shows a full-screen video and turns the SDK's callbacks into ADUnitBase events.
 * GenUint builds and sets up the unit, LoadAd requests an ad, and Show plays the one that arrived.
 * The callbacks pass through main_, so they reach the unit on the main thread and only while it
 * lives.
 */
#include "ads/tt_ad_interstitial_ad.h"

#include "ads/tt_ad_broker.h"

namespace glyph {

using eng::adsim::TtVideoAd;

std::unique_ptr<ADUnitBase> TTAdInterstitialAd::GenUint(const ADUnitInfo& info) {
  auto unit = std::make_unique<TTAdInterstitialAd>();
  unit->Init(info);
  return unit;
}

void TTAdInterstitialAd::Init(const ADUnitInfo& info) {
  InitUint(info);
  InitInterstitial();
}

void TTAdInterstitialAd::InitInterstitial() {
  adSlot = {};
  adSlot.codeId = _key();
  adSlot.supportDeepLink = true;
  adSlot.imageWidth = 1080;
  adSlot.imageHeight = 1920;
  adSlot.orientation = eng::adsim::TtOrientation::Horizontal;
}

void TTAdInterstitialAd::HandleLoadError(int code, const std::string& message) {
  // No fill is reported as the bare word "NoFill"; any other code is joined to its message as
  // "code:message".
  OnError(code == eng::adsim::TtError::kNoFill ? std::string("NoFill") : std::to_string(code) + ":" + message);
}

void TTAdInterstitialAd::LoadAd() {
  eng::adsim::TtAdLoader* loader = TTAdBroker::AdBridge();
  // Tested before the base class's LoadAd, so no load is begun where the network is absent.
  if (!loader) return;
  InitInterstitial();
  ADUnitBase::LoadAd();
  eng::adsim::TtAdLoader::LoadListener listener;
  listener.onError = main_.wrap<int, const std::string&>(
      [this](int code, const std::string& message) { HandleLoadError(code, message); });
  listener.onLoaded = main_.wrap<std::shared_ptr<TtVideoAd>>([this](std::shared_ptr<TtVideoAd> ad) {
    intersititialAd = std::move(ad);
    TtVideoAd::Listener l;
    l.onShown = main_.wrap<>([this] { OnImpression(); });
    l.onBarClick = main_.wrap<>([this] { OnClick(); });
    l.onClose = main_.wrap<>([this] { OnClose(); });
    l.onVideoError = main_.wrap<>([this] { OnError("show video Error"); });
    // The listener is attached before OnLoaded, so an ad shown from within that call already has
    // its reports connected.
    intersititialAd->setInteractionListener(std::move(l));
    OnLoaded();
  });
  loader->loadFullScreenVideo(adSlot, std::move(listener));
}

void TTAdInterstitialAd::Show() {
  ADUnitBase::Show();
  if (intersititialAd) intersititialAd->show();
}

void TTAdInterstitialAd::Dispose() { ADUnitBase::Dispose(); }

}  // namespace glyph
