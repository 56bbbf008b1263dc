/*
 * Builds the store link of a promoted app and reports the tap to the tracker. TrackerNotifyRoutine
 * drives the report: it gets a signed URL from getAdTrackerNotifyUrl, waits for the reply and
 * boils it down to one true or false. notifyParams gathers the app's and device's values for that
 * URL, while FormEncode serves the store link's referrer.
 */
#include "ads/promo_utils.h"

#include "ads/www_notify_response.h"
#include "analytics/iso_language_code.h"
#include "analytics/tracker_request.h"
#include "platform/base/log.h"
#include "platform/net/http_response.h"
#include "platform/os/os_services.h"

namespace glyph {

PromoUtils::PromoUtils(Dependencies dependencies) : deps_(dependencies), random_(std::random_device{}()) {}

std::string PromoUtils::ReferrerText(const eng::OsServices& os) {
  return "utm_source=crosspromo&utm_medium=" + os.packageIdentifier() +
         "&utm_content=image&utm_campaign=" + os.productName();
}

std::string PromoUtils::GetStoreUrl(const PromoFile& promo, const eng::OsServices& os) {
  if (promo.storeId.find("https") != std::string::npos) {
    // A link that has a query already takes the flag as one more pair; a
    // second "?" would run into the value before it.
    const bool hasQuery = promo.storeId.find('?') != std::string::npos;
    return promo.storeId + (hasQuery ? "&efr=1" : "?efr=1");
  }
  // The referrer is escaped as a whole, so its own "&" and "=" become "%26" and "%3D" and it stays
  // a single value of the outer query.
  return "market://details?id=" + promo.storeId + "&referrer=" + FormEncode(ReferrerText(os));
}

std::string PromoUtils::FormEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Three characters for each byte is the worst case, so the text does not have to grow again.
  out.reserve(text.size() * 3);
  for (char c : text) {
    // A plain char can be negative for bytes from 0x80 up, and the shift below would then index
    // outside kHex.
    const auto byte = static_cast<unsigned char>(c);
    const bool kept = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
                      byte == '*' || byte == '-' || byte == '.' || byte == '_';
    if (kept) {
      out.push_back(c);
    } else if (byte == ' ') {
      out.push_back('+');
    } else {
      out.push_back('%');
      // High half first: "=" is 0x3D, which gives "3" and then "D".
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0x0f]);
    }
  }
  return out;
}

PromoUtils::ParamMap PromoUtils::notifyParams() {
  ParamMap params;
  params["device_id"] = idfa;
  params["platform"] = std::string(platform);
  params["version"] = deps_.os.appVersion();
  params["network"] = "crosspromo";
  params["country"] = ISOLanguageCode::GetCountryCode(deps_.os, deps_.log);
  params["source_app"] = deps_.os.packageIdentifier();
  params["device_model"] = deps_.os.deviceModel();
  params["os_version"] = deps_.os.operatingSystem();
  // Both ends are included, so the largest value is one below the top of a 32-bit int.
  params["rd"] = std::to_string(std::uniform_int_distribution<int>(0, 2147483646)(random_));
  return params;
}

std::optional<std::string> PromoUtils::getAdTrackerNotifyUrl(const PromoFile& promo) {
  // Checked before the URL is asked for, so that a short trackId is logged apart from a tracker
  // that is not configured.
  if (!TrackerRequest::SigningKey(promo.trackId)) {
    deps_.log.error("cross promo " + promo.gameName + ": trackId \"" + promo.trackId + "\" is shorter than " +
                    std::to_string(kSigningPrefix) + " characters and cannot be signed; click not reported");
    return std::nullopt;
  }
  std::optional<std::string> url = deps_.network.SignedTrackerUrl(kCrossClickPath, promo.trackId, notifyParams());
  if (!url) deps_.log.warning("tracker host not configured; cross promo click not reported");
  return url;
}

// promo is taken by value because a coroutine keeps its parameters in its own frame; a reference
// could dangle if the body runs after the caller has returned.
eng::Routine PromoUtils::TrackerNotifyRoutine(PromoFile promo, std::function<void(bool)> callback) {
  std::optional<std::string> url = getAdTrackerNotifyUrl(promo);
  if (!url) {
    callback(false);
    co_return;
  }
  deps_.log.info("will request" + *url);
  eng::HttpResponse response = co_await deps_.network.TrackerGet(*url);
  if (!response.ok()) {
    deps_.log.warning("cross click request failed: " + response.error);
    callback(false);
    co_return;
  }
  deps_.log.info("responeStr is :" + TrackerRequest::LoggedBody(response.body));
  std::optional<WWWNotifyResponse> answer = WWWNotifyResponse::FromJson(response.body);
  // The reply must be accepted, its body must parse and its status must be 0. answer is tested
  // before it is read, since an unparsed body leaves it empty.
  callback(TrackerRequest::Accepted(response) && answer && answer->status == 0);
}

}  // namespace glyph
