// The Google network's broker: sets its SDK up once and makes its adapters
// by ad type (banner, interstitial, rewarded video).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/mediation/ad_unit_base.h"
#include "platform/adsim/ggo_ads.h"

namespace glyph {

class GgoAdBroker {
 public:
  static constexpr std::string_view kTestDevicesResource = "Json/cfg/admob_test_devices";

  // The test device ids, read once from kTestDevicesResource.
  inline static std::vector<std::string> TestDevices;

  // Where the Google adapters' paid events go: value in currency units,
  // currency, format ("reward", "inter", "banner"), source ("admob") and
  // bidding source. StatisticsController::LogAdRevenue unless replaced (tests).
  using RevenueReport = std::function<void(float value, std::string_view currency, std::string_view format,
                                           std::string_view source, std::optional<std::string_view> bidding)>;
  static RevenueReport& ReportRevenue();

  static void InitMob();
  static std::unique_ptr<ADUnitBase> GenUnit(const ADUnitInfo& info);
  static eng::adsim::GgoAdRequest CreateAdRequest() { return {}; }
  // The SDK, or null where there is none.
  static eng::adsim::GgoAds* Sdk();
  // A paid event as the revenue report: micros over 10^6.
  static void ReportPaid(const eng::adsim::GgoAdValue& value, std::string_view format);

 private:
  inline static bool devicesRead_ = false;
};

}  // namespace glyph
