#include "platform/net/loopback_only_http_client.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace eng {

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace

bool LoopbackOnlyHttpClient::isLoopback(std::string_view url) {
  const auto scheme = url.find("://");
  if (scheme == std::string_view::npos) return false;
  std::string_view rest = url.substr(scheme + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  // Credentials would let "127.0.0.1@elsewhere" pass for a loopback host.
  if (rest.find('@') != std::string_view::npos) return false;
  std::string host;
  if (rest.starts_with("[")) {
    const auto close = rest.find(']');
    if (close == std::string_view::npos) return false;
    host = lower(rest.substr(0, close + 1));
  } else {
    host = lower(rest.substr(0, rest.find(':')));
  }
  if (host == "localhost" || host == "[::1]") return true;
  // 127.0.0.0/8, written as a dotted quad.
  if (!host.starts_with("127.")) return false;
  int dots = 0;
  for (char c : host) {
    if (c == '.')
      ++dots;
    else if (!std::isdigit(static_cast<unsigned char>(c)))
      return false;
  }
  return dots == 3;
}

void LoopbackOnlyHttpClient::get(std::string url, Completion done) {
  if (isLoopback(url)) {
    inner_->get(std::move(url), std::move(done));
    return;
  }
  // Answered through the main thread, as a real failure would be, never
  // inside the caller's own call.
  post_([done = std::move(done)] {
    HttpResponse refused;
    refused.error = std::string(kRefusal);
    done(std::move(refused));
  });
}

}  // namespace eng
