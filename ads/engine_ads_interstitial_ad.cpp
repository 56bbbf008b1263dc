/*
 * Turns the network's load and show answers into the mediation library's events. Init stores the
 * unit's data and fills in the listener's handlers, which must happen before the first LoadAd or
 * Show, since the listener calls them without checking that they are set. Both calls then pass
 * that same listener along with the placement id.
 */
#include "ads/engine_ads_interstitial_ad.h"

#include "ads/engine_ads_broker.h"

namespace glyph {

using eng::adsim::EngineAdsCompletion;
using eng::adsim::EngineAdsLoadError;
using eng::adsim::EngineAdsShowError;

std::unique_ptr<ADUnitBase> EngineAdsInterstitialAd::GenUint(const ADUnitInfo& info) {
  auto unit = std::make_unique<EngineAdsInterstitialAd>();
  unit->Init(info);
  return unit;
}

void EngineAdsInterstitialAd::Init(const ADUnitInfo& info) {
  InitUint(info);
  Listen();
}

void EngineAdsInterstitialAd::Listen() {
  EngineAdsListener& l = *listener_;
  l.loaded = [this](const std::string& id) {
    if (id == _key()) OnLoaded();
  };
  l.loadFailed = [this](const std::string& id, EngineAdsLoadError error, const std::string& message) {
    if (id != _key()) return;
    // A time-out has its own library event instead of an error. Two errors get fixed texts, and
    // the rest keep the network's message.
    switch (error) {
      case EngineAdsLoadError::InternalError:
        OnError("NotAvailable");
        break;
      case EngineAdsLoadError::NoFill:
        OnError("NoFill");
        break;
      case EngineAdsLoadError::Timeout:
        OnLoadTimeOut();
        break;
      default:
        OnError(message);
        break;
    }
  };
  l.showFailed = [this](const std::string& id, EngineAdsShowError, const std::string& message) {
    if (id != _key()) return;
    // A show that fails is reported as an error and then closed, so the unit's show ends even
    // though no completion follows from here.
    OnError(message);
    OnClose();
  };
  l.showStart = [this](const std::string& id) {
    if (id == _key()) OnImpression();
  };
  l.showClick = [this](const std::string& id) {
    if (id == _key()) OnClick();
  };
  l.showComplete = [this](const std::string& id, EngineAdsCompletion state) {
    // Virtual call: a derived unit decides here what a finished show means, without installing
    // handlers of its own.
    if (id == _key()) Completed(state);
  };
}

// The state is ignored, so a skipped interstitial closes just like one watched to its end.
void EngineAdsInterstitialAd::Completed(EngineAdsCompletion) { OnClose(); }

void EngineAdsInterstitialAd::LoadAd() {
  ADUnitBase::LoadAd();
  if (eng::adsim::EngineAds* sdk = EngineAdsBroker::Sdk()) sdk->load(_key(), listener_);
}

void EngineAdsInterstitialAd::Show() {
  ADUnitBase::Show();
  if (eng::adsim::EngineAds* sdk = EngineAdsBroker::Sdk()) sdk->show(_key(), listener_);
}

}  // namespace glyph
