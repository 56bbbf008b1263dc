#include "ads/www_notify_response.h"

#include "analytics/network_utils.h"

namespace glyph {

std::optional<WWWNotifyResponse> WWWNotifyResponse::FromJson(std::string_view body) {
  std::optional<FirstOpenEventResponse> answer = FirstOpenEventResponse::FromJson(body);
  if (!answer) return std::nullopt;
  return WWWNotifyResponse{answer->status, std::move(answer->msg)};
}

}  // namespace glyph
