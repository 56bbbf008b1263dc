// The attribution tracker's answer to a cross-promotion click report. It is
// the same answer the first-open report gets, read by the same rules, so the
// two reports can never disagree on what counts as accepted.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace glyph {

struct WWWNotifyResponse {
  int status = 0;  // 0: accepted
  std::optional<std::string> msg;

  // Empty when the body is not an answer of the tracker.
  static std::optional<WWWNotifyResponse> FromJson(std::string_view body);
};

}  // namespace glyph
