// A signed GET to the attribution tracker and the reading of its answer. The
// first-open report and the cross-click report are both one:
//
//   TrackerRequest::Params params = {{"country", "US"}, {"rd", "42"}, ...};
//   if (!TrackerRequest::Sign(params, trackerId)) return done(false);  // id too short
//   std::string url = TrackerRequest::Url({"https", host, "/tracker/crossclick/"}, trackerId, params);
//   startRoutine(TrackerRequest::Send(http, log, std::move(url), done));
//
// The parameters, sorted by name, are signed over their plain text and then
// escaped one by one for transport, so the tracker, after decoding, sees
// exactly the values that were signed. Only a 2xx answer of the tracker
// itself (no redirect is followed) whose whole body is one JSON object with
// "status" absent or 0 counts as accepted.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/http_client.h"
#include "platform/time/routine.h"

namespace eng {
class Log;
}

namespace glyph {

// The tracker's answer. Members missing from the body keep these defaults,
// so an empty object counts as accepted.
struct TrackerAnswer {
  int status = 0;  // 0: accepted
  std::optional<std::string> msg;

  // Empty unless the whole body is one JSON object whose "status", when
  // present, is an integer that fits an int. A "msg" that is not a string is
  // left out.
  static std::optional<TrackerAnswer> FromJson(std::string_view body);
};

class TrackerRequest {
 public:
  // Sorted by name in byte order, the order the tracker signs in.
  using Params = std::map<std::string, std::string>;

  struct Endpoint {
    std::string scheme;  // "https" but in tests
    std::string host;    // may carry ":port"
    std::string path;    // "/tracker/firstopen/": the tracker id follows it
  };

  // The tracker id's characters (Unicode code points) that take part in the
  // signature.
  static constexpr int kSigningKeyLength = 5;
  // At most this many bytes of an answer go to the log.
  static constexpr std::size_t kLoggedBodyBytes = 200;

  // The first kSigningKeyLength characters of the id; empty when it has
  // fewer or is not UTF-8 there. A request cannot be signed without them.
  static std::optional<std::string> SigningKey(std::string_view trackerId);
  // name=value joined by "&" in map order, nothing escaped.
  static std::string ParamStr(const Params& params);
  // Adds "sign" to params and returns ParamStr of the result; empty, with
  // params unchanged, when the id has no signing key.
  static std::optional<std::string> Sign(Params& params, std::string_view trackerId);
  // scheme://host + path + the escaped id, then "?" and every parameter
  // escaped for transport.
  static std::string Url(const Endpoint& endpoint, std::string_view trackerId, const Params& params);

  // Whether the tracker accepted: see the top of this file.
  static bool Accepted(const eng::HttpResponse& response);
  // The start of a body for the log, with its length when it was cut.
  static std::string LoggedBody(std::string_view body);

  // Writes "will request " + url, issues the GET, writes "responeStr is :"
  // and the start of the body, and answers done(accepted) once. http and log
  // must outlive the routine.
  static eng::Routine Send(eng::HttpClient& http, eng::Log& log, std::string url, std::function<void(bool)> done);
};

}  // namespace glyph
