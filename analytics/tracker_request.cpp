#include "analytics/tracker_request.h"

#include <climits>
#include <nlohmann/json.hpp>

#include "analytics/md5_sum.h"
#include "platform/base/log.h"
#include "platform/net/percent_encode.h"
#include "platform/net/query_builder.h"
#include "platform/time/async.h"

namespace glyph {

namespace {

// The request's answer as a value a routine can wait for; the client calls
// back on the main thread, where the promise was made.
eng::Async<eng::HttpResponse> httpGet(eng::HttpClient& http, std::string url) {
  eng::Promise<eng::HttpResponse> promise;
  eng::Async<eng::HttpResponse> future = promise.future();
  http.get(std::move(url), [promise](eng::HttpResponse response) mutable { promise.resolve(std::move(response)); });
  return future;
}

// The length of the UTF-8 sequence starting with this byte; 0 for a byte
// that cannot start one.
std::size_t sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// "status" as the int it must be: an integer in range, nothing else.
std::optional<int> readStatus(const nlohmann::json& value) {
  if (value.is_number_unsigned()) {
    const auto v = value.get<std::uint64_t>();
    if (v <= static_cast<std::uint64_t>(INT_MAX)) return static_cast<int>(v);
    return std::nullopt;
  }
  if (value.is_number_integer()) {
    const auto v = value.get<std::int64_t>();
    if (v >= INT_MIN && v <= INT_MAX) return static_cast<int>(v);
  }
  return std::nullopt;
}

}  // namespace

std::optional<TrackerAnswer> TrackerAnswer::FromJson(std::string_view body) {
  // The reader takes a NUL byte for the end of the text; what follows it
  // would go unread, so a body holding one is not one JSON object.
  if (body.find('\0') != std::string_view::npos) return std::nullopt;
  nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  TrackerAnswer answer;
  if (auto it = json.find("status"); it != json.end()) {
    std::optional<int> status = readStatus(*it);
    if (!status) return std::nullopt;
    answer.status = *status;
  }
  if (auto it = json.find("msg"); it != json.end() && it->is_string()) answer.msg = it->get<std::string>();
  return answer;
}

std::optional<std::string> TrackerRequest::SigningKey(std::string_view trackerId) {
  std::size_t end = 0;
  for (int i = 0; i < kSigningKeyLength; ++i) {
    if (end >= trackerId.size()) return std::nullopt;
    const std::size_t length = sequenceLength(static_cast<unsigned char>(trackerId[end]));
    if (length == 0 || trackerId.size() - end < length) return std::nullopt;
    for (std::size_t k = 1; k < length; ++k)
      if (!isContinuation(trackerId[end + k])) return std::nullopt;
    end += length;
  }
  return std::string(trackerId.substr(0, end));
}

std::string TrackerRequest::ParamStr(const Params& params) {
  std::string out;
  for (const auto& [name, value] : params) {
    if (!out.empty()) out.push_back('&');
    out += name;
    out.push_back('=');
    out += value;
  }
  return out;
}

std::optional<std::string> TrackerRequest::Sign(Params& params, std::string_view trackerId) {
  std::optional<std::string> key = SigningKey(trackerId);
  if (!key) return std::nullopt;
  // The key takes its sorted place among the others for the digest only.
  params[*key] = params["rd"];
  std::string sign = Md5Sum(ParamStr(params));
  params.erase(*key);
  params["sign"] = sign;
  return ParamStr(params);
}

std::string TrackerRequest::Url(const Endpoint& endpoint, std::string_view trackerId, const Params& params) {
  eng::QueryBuilder query;
  for (const auto& [name, value] : params) query.add(name, value);
  return query.url(endpoint.scheme + "://" + endpoint.host + endpoint.path + eng::percentEncode(trackerId));
}

bool TrackerRequest::Accepted(const eng::HttpResponse& response) {
  if (!response.ok() || response.status < 200 || response.status >= 300) return false;
  std::optional<TrackerAnswer> answer = TrackerAnswer::FromJson(response.body);
  return answer && answer->status == 0;
}

std::string TrackerRequest::LoggedBody(std::string_view body) {
  if (body.size() <= kLoggedBodyBytes) return std::string(body);
  std::size_t cut = kLoggedBodyBytes;
  while (cut > 0 && isContinuation(body[cut])) --cut;  // whole characters only
  return std::string(body.substr(0, cut)) + "... (" + std::to_string(body.size()) + " bytes)";
}

eng::Routine TrackerRequest::Send(eng::HttpClient& http, eng::Log& log, std::string url,
                                  std::function<void(bool)> done) {
  log.info("will request " + url);
  eng::HttpResponse response = co_await httpGet(http, url);
  if (!response.ok()) {
    log.warning("tracker request failed: " + response.error);
    done(false);
    co_return;
  }
  log.info("responeStr is :" + LoggedBody(response.body));
  done(Accepted(response));
}

}  // namespace glyph
