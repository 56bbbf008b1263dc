// HTTP GET for the game: requests run elsewhere and their result comes back
// through a completion callback on the main thread.
#pragma once

#include <functional>
#include <string>

#include "platform/net/http_response.h"

namespace eng {

// Hands an action to the main thread (the game's dispatcher in the program,
// a plain queue in tests). May be called from any thread.
using PostToMain = std::function<void(std::function<void()>)>;

class HttpClient {
 public:
  using Completion = std::function<void(HttpResponse)>;

  virtual ~HttpClient() = default;

  // The url must already be escaped for transport (see QueryBuilder). done
  // is called exactly once on the main thread, unless the client is
  // destroyed first. A redirect is never followed: it is answered as a
  // failure, so what answers is always the server the url names. A body
  // beyond the client's size limit fails the request too.
  virtual void get(std::string url, Completion done) = 0;

  // For a request whose outcome alone matters (is the connection working?):
  // redirects are followed as long as every hop stays on https, and the body
  // is read and dropped. A client that cannot check its hops answers as get
  // does, which is the default.
  virtual void probe(std::string url, Completion done) { get(std::move(url), std::move(done)); }

 protected:
  HttpClient() = default;
  HttpClient(const HttpClient&) = default;
  HttpClient& operator=(const HttpClient&) = default;
};

}  // namespace eng
