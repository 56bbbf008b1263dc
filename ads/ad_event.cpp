#include "ads/ad_event.h"

#include <algorithm>

namespace glyph {

void AdEvent::Subscription::reset() {
  if (auto list = handlers_.lock()) {
    std::erase_if(*list, [this](const auto& entry) { return entry.first == id_; });
  }
  handlers_.reset();
  id_ = 0;
}

AdEvent::Subscription AdEvent::subscribe(Handler handler) {
  const std::uint64_t id = nextId_++;
  handlers_->emplace_back(id, std::move(handler));
  return Subscription(handlers_, id);
}

void AdEvent::raise(ADInstance* sender, const AdEventArgs& args) const {
  // A handler may subscribe or unsubscribe others meanwhile; the ids taken
  // now decide who is called, and each is looked up again before its call.
  std::vector<std::uint64_t> ids;
  ids.reserve(handlers_->size());
  for (const auto& entry : *handlers_) ids.push_back(entry.first);
  auto keep = handlers_;
  for (std::uint64_t id : ids) {
    auto it = std::find_if(keep->begin(), keep->end(), [id](const auto& entry) { return entry.first == id; });
    if (it == keep->end()) continue;
    Handler handler = it->second;  // a copy: the handler may drop its own subscription
    handler(sender, args);
  }
}

}  // namespace glyph
