// The two links a cross-promotion tap makes: the promoted app's store page,
// and the signed click report to the attribution tracker. The report is the
// first-open report's kind of request (NetworkUtils signs, escapes and sends
// it), on the tracker's cross-click path.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "ads/promo_file.h"
#include "analytics/network_utils.h"
#include "platform/time/routine.h"

namespace eng {
class Log;
class OsServices;
}  // namespace eng

namespace glyph {

class PromoUtils {
 public:
  using ParamMap = NetworkUtils::ParamMap;

  static constexpr std::string_view platform = "ANDROID";
  static constexpr std::string_view kCrossClickPath = "/tracker/crossclick/";
  // The signature keys on this many leading characters of the trackId.
  static constexpr std::size_t kSigningPrefix = 5;

  struct Dependencies {
    eng::OsServices& os;
    NetworkUtils& network;  // the tracker's settings, signing and HTTP client
    eng::Log& log;
  };

  explicit PromoUtils(Dependencies dependencies);

  // The device's advertising identifier once the platform gave it; empty
  // until then (and for good when tracking is off), and sent as it is.
  std::string idfa;

  // A package name opens the store app on its page, with a referrer naming
  // this app; a storeId holding "https" is opened as it is, with "efr=1"
  // added to its query and no referrer.
  static std::string GetStoreUrl(const PromoFile& promo, const eng::OsServices& os);
  // The referrer's pairs, in this order and not escaped.
  static std::string ReferrerText(const eng::OsServices& os);

  // The click report's URL, signed afresh (a new "rd") on every call. Empty,
  // with a log line, when the trackId is too short to sign with or no
  // tracker is configured.
  std::optional<std::string> getAdTrackerNotifyUrl(const PromoFile& promo);
  // Sends the click report and answers callback(true) when the tracker
  // accepted it; false for a refused trackId, a transport or HTTP failure,
  // a body that is not the tracker's answer, or a status other than 0.
  eng::Routine TrackerNotifyRoutine(PromoFile promo, std::function<void(bool)> callback);

  static std::string Md5Sum(std::string_view text) { return NetworkUtils::Md5Sum(text); }
  static std::string buildParamStr(const ParamMap& params) { return NetworkUtils::buildParamStr(params); }
  // Adds "sign" (keyed on the first five characters of trackId) and answers
  // buildParamStr of the result; the same signature as the first-open one.
  static std::string buildSignedNotifyParam(ParamMap& params, std::string_view trackId) {
    return NetworkUtils::buildSignedFirstOpenEventParam(params, trackId);
  }
  // application/x-www-form-urlencoded: letters, digits and "*-._" stay,
  // a space becomes "+", every other byte "%XX".
  static std::string FormEncode(std::string_view text);

 private:
  ParamMap notifyParams();

  Dependencies deps_;
  std::mt19937 random_;
};

}  // namespace glyph
