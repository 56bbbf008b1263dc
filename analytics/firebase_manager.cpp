#include "analytics/firebase_manager.h"

#include "platform/base/log.h"

namespace glyph {

FirebaseManager::FirebaseManager(eng::AnalyticsService* service, eng::Log* log, LogPolicy policy)
    : service_(service), log_(log), policy_(std::move(policy)) {}

void FirebaseManager::Initialize() {
  std::lock_guard lock(callbacksLock_);
  if (hasinitialized_) return;
  hasinitialized_ = true;
  if (!service_) {
    if (log_) log_->warning("analytics service missing: events are held in memory");
    return;
  }
  std::weak_ptr<FirebaseManager*> self = self_;
  service_->checkDependencies([self](eng::DependencyStatus status) {
    if (auto alive = self.lock()) (*alive)->onCheckCompleted(status);
  });
}

void FirebaseManager::Initialize(std::function<void(bool)> callback) {
  std::lock_guard lock(callbacksLock_);
  if (initialized_) {
    if (callback) callback(dependencyStatus_ == eng::DependencyStatus::Available);
    return;
  }
  Initialize();
  if (callback) initializedMethods_.push_back(std::move(callback));
}

void FirebaseManager::onCheckCompleted(eng::DependencyStatus status) {
  std::lock_guard lock(callbacksLock_);
  dependencyStatus_ = status;
  // Ready whatever the answer: the service still takes events when its
  // check fails, only the waiting callbacks learn of the failure.
  initialized_ = true;
  if (status != eng::DependencyStatus::Available && log_)
    log_->warning("analytics start-up check answered " + std::to_string(static_cast<int>(status)));
  flush();
}

void FirebaseManager::flush() {
  const bool available = dependencyStatus_ == eng::DependencyStatus::Available;
  // Taken out first: a callback may add a new one, which then waits no more
  // (initialized_ is set) and is answered at once.
  auto callbacks = std::move(initializedMethods_);
  initializedMethods_.clear();
  for (auto& callback : callbacks) callback(available);
  {
    std::lock_guard lock(attrLock_);
    for (const AttrEvent& attr : attrCache_) service_->setUserProperty(attr.eventId, attr.value);
    attrCache_.clear();
  }
  {
    std::lock_guard lock(eventLock_);
    // Sampled when they were logged; not sampled a second time.
    for (const FireBaseEvent& event : eventCache_) send(event.eventId, event.attributes);
    eventCache_.clear();
  }
}

void FirebaseManager::LogEvent(std::string_view eventId, const EventParams& attributes) {
  if (!policy_.ShouldLog(eventId)) return;
  std::lock_guard lock(eventLock_);
  if (!initialized_) {
    eventCache_.push_back({std::string(eventId), attributes});
    return;
  }
  send(eventId, attributes);
}

void FirebaseManager::SetUserProperty(std::string_view name, std::string_view value) {
  std::lock_guard lock(attrLock_);
  if (!initialized_) {
    attrCache_.push_back({std::string(name), std::string(value)});
    return;
  }
  service_->setUserProperty(name, value);
}

void FirebaseManager::send(std::string_view eventId, const EventParams& attributes) {
  const std::vector<eng::EventParameter> parameters = convert(attributes);
  service_->logEvent(eventId, parameters);
}

std::vector<eng::EventParameter> FirebaseManager::convert(const EventParams& attributes) {
  std::vector<eng::EventParameter> out;
  out.reserve(attributes.size());
  for (const auto& [name, value] : attributes) {
    eng::EventValue converted = std::visit(
        [&](const auto& v) -> eng::EventValue {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t>) {
            return static_cast<std::int64_t>(v);
          } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
            return static_cast<double>(v);
          } else {
            return value.text();  // strings as they are, bools as "True"/"False"
          }
        },
        value.storage());
    out.push_back({name, std::move(converted)});
  }
  return out;
}

std::vector<FireBaseEvent> FirebaseManager::cachedEvents() const {
  std::lock_guard lock(eventLock_);
  return eventCache_;
}

std::vector<AttrEvent> FirebaseManager::cachedUserProperties() const {
  std::lock_guard lock(attrLock_);
  return attrCache_;
}

}  // namespace glyph
