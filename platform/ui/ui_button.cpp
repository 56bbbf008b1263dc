/*
 * Stores click handlers and runs them from a copy, so they may change the original.
 */
#include "platform/ui/ui_button.h"

#include <utility>

namespace eng {

void UiButton::addListener(Handler handler) {
  if (handler) handlers_.push_back(std::move(handler));
}

void UiButton::click() {
  const std::vector<Handler> running = handlers_;
  for (const Handler& h : running) h();
}

}  // namespace eng
