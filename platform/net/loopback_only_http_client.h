// An HTTP client that lets through only requests to this machine (127.0.0.0/8,
// localhost, [::1]) and answers every other request at once with an error.
// Tests and tools run the game with it so that nothing they start ever leaves
// the machine, while a tracker they serve on 127.0.0.1 still answers. Only
// the first address can be checked here, so a probe goes through as a plain
// get: no hop beyond it is followed.
#pragma once

#include <memory>
#include <string_view>

#include "platform/net/http_client.h"

namespace eng {

class LoopbackOnlyHttpClient final : public HttpClient {
 public:
  static constexpr std::string_view kRefusal = "network off: only this machine may be reached";

  LoopbackOnlyHttpClient(std::unique_ptr<HttpClient> inner, PostToMain post)
      : inner_(std::move(inner)), post_(std::move(post)) {}

  void get(std::string url, Completion done) override;
  void probe(std::string url, Completion done) override { get(std::move(url), std::move(done)); }

  // Whether the url's host is this machine. Anything unparsable is not.
  static bool isLoopback(std::string_view url);

 private:
  std::unique_ptr<HttpClient> inner_;
  PostToMain post_;
};

}  // namespace eng
