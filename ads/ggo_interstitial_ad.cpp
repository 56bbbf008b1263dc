/*
 * Runs a full-screen ad object of the Google SDK behind the mediation library's unit interface.
 * Init creates the first object and ties its events to the unit, LoadAd replaces it and starts the
 * load, and Show presents it.
 */
#include "ads/ggo_interstitial_ad.h"

#include "ads/ggo_ad_broker.h"

namespace glyph {

using eng::adsim::GgoAdError;
using eng::adsim::GgoAdValue;

std::unique_ptr<ADUnitBase> GgoInterstitialAd::GenUint(const ADUnitInfo& info) {
  auto unit = std::make_unique<GgoInterstitialAd>();
  unit->Init(info);
  return unit;
}

void GgoInterstitialAd::Init(const ADUnitInfo& info) {
  InitUint(info);
  InitInterstitial();
}

void GgoInterstitialAd::InitInterstitial() {
  eng::adsim::GgoAds* sdk = GgoAdBroker::Sdk();
  if (!sdk) return;
  interstitial = sdk->createInterstitial(_key());
  eng::adsim::GgoFullScreenAd& ad = *interstitial;
  ad.onLoaded = main_.wrap<>([this] { OnLoaded(); });
  ad.onFailedToLoad = main_.wrap<const GgoAdError&>([this](const GgoAdError& e) { OnError(e.message); });
  ad.onOpening = main_.wrap<>([this] { OnImpression(); });
  ad.onClosed = main_.wrap<>([this] { OnClose(); });
  ad.onPaid = main_.wrap<const GgoAdValue&>([](const GgoAdValue& v) { GgoAdBroker::ReportPaid(v, "inter"); });
}

void GgoInterstitialAd::LoadAd() {
  // Null means that Init found no SDK or that Dispose has run; no load starts then. If the SDK is
  // missing only now, InitInterstitial keeps the old object, so the pointer used below stays
  // valid.
  if (!interstitial) return;
  InitInterstitial();
  ADUnitBase::LoadAd();
  interstitial->load(GgoAdBroker::CreateAdRequest());
}

void GgoInterstitialAd::Show() {
  if (interstitial) interstitial->show();
  ADUnitBase::Show();
}

void GgoInterstitialAd::Dispose() {
  interstitial.reset();
  ADUnitBase::Dispose();
}

}  // namespace glyph
