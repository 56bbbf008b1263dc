// What an HTTP GET ended with: the status line's code, the body, and an error
// text that is empty exactly when the request succeeded at the transport and
// the answer is a 2xx one (a redirect, 4xx or 5xx answer is an error).
#pragma once

#include <string>

namespace eng {

struct HttpResponse {
  long status = 0;  // 0 when no answer arrived
  std::string body;
  std::string error;

  bool ok() const { return error.empty(); }
};

}  // namespace eng
