// The first-open report to the attribution tracker, the one-time network
// probe behind the network-state text, and the query parser the deep links
// go through. One NetworkUtils lives for the whole run of the app; the
// program provides it among the world's services.
//
// The report is a signed GET to the tracker (see TrackerRequest).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "analytics/tracker_request.h"
#include "platform/net/http_client.h"
#include "platform/os/os_services.h"
#include "platform/time/async.h"
#include "platform/time/routine.h"

namespace eng {
class Clock;
class Log;
class Settings;
}  // namespace eng

namespace glyph {

// The tracker's answer to the first-open report.
using FirstOpenEventResponse = TrackerAnswer;

class NetworkUtils {
 public:
  using ParamMap = TrackerRequest::Params;
  using ReportCallback = std::function<void(bool)>;

  struct Config {
    std::string trackerScheme = "https";
    std::string trackerHost;  // may carry ":port"
    std::string probeUrl;

    // "tracker_scheme", "tracker_host", "netstate_probe_url".
    static Config FromSettings(const eng::Settings& settings);
  };

  struct Dependencies {
    eng::HttpClient& http;
    eng::OsServices& os;
    eng::Log& log;
    const eng::Clock& clock;  // real time since start-up for the probe's delay
    // Starts a routine on the main thread: the dispatcher's Enqueue.
    std::function<void(eng::Routine)> startRoutine;
    // Where the probe's outcome goes: the event log's LogAdNetstate.
    std::function<void(const std::string& state, double delaySeconds)> logAdNetstate;
  };

  NetworkUtils(Config config, Dependencies dependencies);
  NetworkUtils(const NetworkUtils&) = delete;
  NetworkUtils& operator=(const NetworkUtils&) = delete;

  // Asks the platform for the advertising identifier, then reports. callback
  // answers once, on the main thread: true when the tracker accepted. An app
  // id shorter than five characters cannot sign a report: none is sent.
  void ReportVANTFirstOpen(const std::string& appId, ReportCallback callback);
  // For platforms where the caller obtained the identifier under a tracking
  // consent; adds "track_type" = "ATT".
  void ReportVANTFirstOpenATT(const std::string& appId, const std::string& deviceId, ReportCallback callback);

  // Starts the probe once; its outcome becomes GetNetstate() and is logged.
  void ReportNetState();
  // The live reachability text: "wifi", "cellular", "notReachable", "unknow".
  std::string NetState() const;
  // The probe's outcome once it has finished ("neterror" when it failed on a
  // connection that should work), before that the live text.
  std::string GetNetstate() const;

  static std::string Md5Sum(std::string_view text);
  // name=value joined by "&" in map order, nothing escaped.
  static std::string buildParamStr(const ParamMap& params);
  // Adds "sign" to params and returns buildParamStr of the result; the empty
  // text, with params unchanged, when appId is too short to sign with (see
  // TrackerRequest::Sign).
  static std::string buildSignedFirstOpenEventParam(ParamMap& params, std::string_view appId);
  // The query of an absolute URI as names to values, still escaped; a name
  // given several times has its values joined by ",". Empty for text that is
  // not an absolute URI.
  static std::map<std::string, std::string> ParseQueryParameters(std::string_view url);
  static std::string NetStateText(eng::Reachability reachability);

  // The signed GET every report to the tracker sends (the first-open report
  // here, the cross-promotion click elsewhere): params, without "sign", are
  // signed with the first five characters of id over their plain text, then
  // each value is escaped for transport and placed after the tracker's
  // scheme, host, path and the escaped id (TrackerRequest::Sign and Url).
  // Empty when no tracker host is configured or id has fewer than five
  // characters.
  std::optional<std::string> SignedTrackerUrl(std::string_view path, std::string_view id, ParamMap params) const;
  // GETs url through the app's HTTP client (no redirect followed, the body
  // size limited); the answer comes back on the main thread, for a routine to
  // wait on. TrackerRequest::Accepted tells whether the tracker accepted; a
  // body goes to the log only through TrackerRequest::LoggedBody.
  eng::Async<eng::HttpResponse> TrackerGet(std::string url) const;

 private:
  void reportVANTFirstOpenWithParams(const std::string& appId, const std::string& deviceId, bool appleATT,
                                     ReportCallback callback);
  eng::Routine checkInternetConnection(std::function<void(bool)> callback);

  Config config_;
  Dependencies deps_;
  std::mt19937 random_;
  bool probeStarted_ = false;
  std::optional<std::string> mState;
};

}  // namespace glyph
