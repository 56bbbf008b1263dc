#include "analytics/network_utils.h"

#include <cctype>
#include <vector>

#include "analytics/iso_language_code.h"
#include "analytics/md5_sum.h"
#include "platform/base/log.h"
#include "platform/store/settings.h"
#include "platform/time/async.h"
#include "platform/time/clock.h"

namespace glyph {

namespace {

// A request's answer as a value a routine can wait for; the client calls
// back on the main thread, where the promise was made.
eng::Async<eng::HttpResponse> awaitAnswer(const std::function<void(eng::HttpClient::Completion)>& send) {
  eng::Promise<eng::HttpResponse> promise;
  eng::Async<eng::HttpResponse> future = promise.future();
  send([promise](eng::HttpResponse response) mutable { promise.resolve(std::move(response)); });
  return future;
}

bool isAbsoluteUri(std::string_view url) {
  std::size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  if (std::isalpha(static_cast<unsigned char>(url[0])) == 0) return false;
  for (char c : url.substr(0, colon)) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '+' && c != '-' && c != '.') return false;
  }
  return colon + 1 < url.size();
}

std::vector<std::string_view> splitDroppingEmpty(std::string_view text, std::string_view separators) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find_first_of(separators, start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

}  // namespace

NetworkUtils::Config NetworkUtils::Config::FromSettings(const eng::Settings& settings) {
  Config config;
  config.trackerScheme = settings.getString("tracker_scheme", "https");
  config.trackerHost = settings.getString("tracker_host");
  config.probeUrl = settings.getString("netstate_probe_url");
  return config;
}

NetworkUtils::NetworkUtils(Config config, Dependencies dependencies)
    : config_(std::move(config)), deps_(std::move(dependencies)), random_(std::random_device{}()) {}

void NetworkUtils::ReportVANTFirstOpen(const std::string& appId, ReportCallback callback) {
  deps_.log.info("will request adid/idfa async");
  // Shared so that a platform that refuses the request still leaves the
  // callback to answer here.
  auto shared = std::make_shared<ReportCallback>(std::move(callback));
  bool supported = deps_.os.requestAdvertisingIdentifier([this, appId, shared](const eng::AdvertisingIdAnswer& answer) {
    if (answer.trackingEnabled) {
      deps_.log.info("tracking is enabled " + answer.id);
      reportVANTFirstOpenWithParams(appId, answer.id, false, std::move(*shared));
    } else {
      deps_.log.warning("tracking is not enabled " + answer.error);
      (*shared)(false);
    }
  });
  deps_.log.info(std::string("ad device id supported :") + (supported ? "True" : "False"));
  if (!supported) (*shared)(false);
}

void NetworkUtils::ReportVANTFirstOpenATT(const std::string& appId, const std::string& deviceId,
                                          ReportCallback callback) {
  deps_.log.info("report vant first open att");
  reportVANTFirstOpenWithParams(appId, deviceId, true, std::move(callback));
}

void NetworkUtils::reportVANTFirstOpenWithParams(const std::string& appId, const std::string& deviceId, bool appleATT,
                                                 ReportCallback callback) {
  if (config_.trackerHost.empty()) {
    deps_.log.warning("tracker host not configured; first open not reported");
    callback(false);
    return;
  }
  if (!TrackerRequest::SigningKey(appId)) {
    deps_.log.warning("tracker app id '" + appId +
                      "' has fewer than five characters to sign with; first open not reported");
    callback(false);
    return;
  }
  ParamMap params;
  params["country"] = ISOLanguageCode::GetCountryCode(deps_.os, deps_.log);
  params["device_id"] = deviceId;
  params["device_model"] = deps_.os.deviceModel();
  params["os_version"] = deps_.os.operatingSystem();
  params["platform"] = "ANDROID";
  params["rd"] = std::to_string(std::uniform_int_distribution<int>(0, 2147483646)(random_));
  if (appleATT) params["track_type"] = "ATT";
  params["version"] = deps_.os.appVersion();

  std::optional<std::string> url = SignedTrackerUrl("/tracker/firstopen/", appId, std::move(params));
  if (url) deps_.startRoutine(TrackerRequest::Send(deps_.http, deps_.log, std::move(*url), std::move(callback)));
}

std::optional<std::string> NetworkUtils::SignedTrackerUrl(std::string_view path, std::string_view id,
                                                          ParamMap params) const {
  if (config_.trackerHost.empty() || !TrackerRequest::Sign(params, id)) return std::nullopt;
  return TrackerRequest::Url({config_.trackerScheme, config_.trackerHost, std::string(path)}, id, params);
}

eng::Async<eng::HttpResponse> NetworkUtils::TrackerGet(std::string url) const {
  return awaitAnswer([&](eng::HttpClient::Completion done) { deps_.http.get(std::move(url), std::move(done)); });
}

void NetworkUtils::ReportNetState() {
  if (probeStarted_) return;
  probeStarted_ = true;
  double started = deps_.clock.realTimeSinceStartup();
  deps_.startRoutine(checkInternetConnection([this, started](bool reached) {
    std::string state = NetState();
    if (!reached && state != "notReachable") state = "neterror";
    mState = state;
    if (deps_.logAdNetstate) deps_.logAdNetstate(state, deps_.clock.realTimeSinceStartup() - started);
  }));
}

eng::Routine NetworkUtils::checkInternetConnection(std::function<void(bool)> callback) {
  if (config_.probeUrl.empty()) {
    deps_.log.warning("network probe address not configured");
    callback(false);
    co_return;
  }
  eng::HttpResponse response = co_await awaitAnswer(
      [this](eng::HttpClient::Completion done) { deps_.http.probe(config_.probeUrl, std::move(done)); });
  callback(response.ok());
}

std::string NetworkUtils::NetState() const { return NetStateText(deps_.os.internetReachability()); }

std::string NetworkUtils::GetNetstate() const { return mState ? *mState : NetState(); }

std::string NetworkUtils::NetStateText(eng::Reachability reachability) {
  switch (reachability) {
    case eng::Reachability::NotReachable:
      return "notReachable";
    case eng::Reachability::ViaCarrierData:
      return "cellular";
    case eng::Reachability::ViaLocalArea:
      return "wifi";
    case eng::Reachability::Unknown:
      break;
  }
  return "unknow";
}

std::string NetworkUtils::Md5Sum(std::string_view text) { return glyph::Md5Sum(text); }

std::string NetworkUtils::buildParamStr(const ParamMap& params) { return TrackerRequest::ParamStr(params); }

std::string NetworkUtils::buildSignedFirstOpenEventParam(ParamMap& params, std::string_view appId) {
  return TrackerRequest::Sign(params, appId).value_or(std::string());
}

std::map<std::string, std::string> NetworkUtils::ParseQueryParameters(std::string_view url) {
  std::map<std::string, std::string> out;
  if (!isAbsoluteUri(url)) return out;
  // A "?" inside the fragment does not start a query.
  std::string_view beforeFragment = url.substr(0, url.find('#'));
  std::size_t mark = beforeFragment.find('?');
  if (mark == std::string_view::npos) return out;
  std::string_view query = beforeFragment.substr(mark + 1);

  for (std::string_view piece : splitDroppingEmpty(query, "&;")) {
    std::vector<std::string_view> parts = splitDroppingEmpty(piece, "=");
    if (parts.empty()) continue;  // a piece of "=" signs only names nothing
    std::string value;
    for (std::size_t i = 1; i < parts.size(); ++i) {
      if (i > 1) value.push_back('=');
      value += parts[i];
    }
    std::string name(parts[0]);
    auto [it, inserted] = out.try_emplace(name, value);
    if (!inserted) it->second += "," + value;
  }
  return out;
}

}  // namespace glyph
