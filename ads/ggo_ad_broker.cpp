/*
 * Joins the mediation library to the Google ads SDK: it sets the SDK up, picks the adapter for a
 * unit's ad type and turns paid events into revenue reports. The adapters come back here for the
 * SDK pointer, for their load requests and to report paid events. The device list, its read flag
 * and the report function are static, so all callers share them.
 */
#include "ads/ggo_ad_broker.h"

#include <sstream>

#include "ads/ad_networks.h"
#include "ads/ggo_banner_view.h"
#include "ads/ggo_interstitial_ad.h"
#include "ads/ggo_reward_based_video_ad.h"
#include "ads/mediation/ad_util.h"
#include "ads/mediation/debug_utils.h"
#include "analytics/statistics_controller.h"
#include "platform/adsim/ad_simulation.h"
#include "platform/resources/resources.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace glyph {

namespace {

std::vector<std::string> readTestDevices() {
  std::vector<std::string> ids;
  eng::SceneObject* root = ADUtil::rootObj();
  eng::World* world = root ? root->world() : nullptr;
  const eng::Resources* resources = world ? &world->services().get<eng::Resources>() : nullptr;
  const std::optional<std::string> text =
      resources ? resources->text(GgoAdBroker::kTestDevicesResource) : std::optional<std::string>{};
  if (!text) return ids;
  std::istringstream lines(*text);
  for (std::string line; std::getline(lines, line);) {
    // getline cuts at the newline only, so Windows line ends leave a '\r' behind. The second
    // emptiness test then drops lines that held nothing else: "A\r\n\r\nB" gives A and B.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) ids.push_back(line);
  }
  return ids;
}

}  // namespace

GgoAdBroker::RevenueReport& GgoAdBroker::ReportRevenue() {
  static RevenueReport report = [](float value, std::string_view currency, std::string_view format,
                                   std::string_view source, std::optional<std::string_view> bidding) {
    if (StatisticsController* log = StatisticsController::Instance())
      log->LogAdRevenue(value, currency, format, source, bidding.value_or(std::string_view{}));
  };
  return report;
}

eng::adsim::GgoAds* GgoAdBroker::Sdk() {
  eng::adsim::AdSimulation* sdk = AdNetworks::sdk();
  return sdk ? &sdk->ggo() : nullptr;
}

void GgoAdBroker::ReportPaid(const eng::adsim::GgoAdValue& value, std::string_view format) {
  // Divided as a double, because a float holds whole numbers exactly only up to 2^24, which is
  // under 17 units in micros. 1250000 micros become 1.25.
  const float revenue = static_cast<float>(static_cast<double>(value.valueMicros) / 1e6);
  // Calling an empty std::function throws, so an emptied report is skipped.
  if (ReportRevenue()) ReportRevenue()(revenue, value.currencyCode, format, "admob", std::nullopt);
}

void GgoAdBroker::InitMob() {
  if (!devicesRead_) {
    TestDevices = readTestDevices();
    // Set even when no ids were found, so later calls do not read the resource again.
    devicesRead_ = true;
  }
  eng::adsim::GgoAds* sdk = Sdk();
  if (!sdk) return;
  sdk->setAppPauseOnBackground(true);
  if (!TestDevices.empty()) sdk->setTestDeviceIds(TestDevices);
  sdk->initialize(
      [](const eng::adsim::GgoInitStatus& status) { DebugUtils::DebugLog("initStatus:" + status.description); });
}

std::unique_ptr<ADUnitBase> GgoAdBroker::GenUnit(const ADUnitInfo& info) {
  switch (info.adType) {
    case AD_TYPE::BANNER:
      return GgoBannerView::GenUint(info);
    case AD_TYPE::INTERSTITIAL:
      return GgoInterstitialAd::GenUint(info);
    case AD_TYPE::VIDEO:
      return GgoRewardBasedVideoAd::GenUint(info);
    default:
      return nullptr;
  }
}

}  // namespace glyph
