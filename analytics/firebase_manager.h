// The gate in front of the analytics service: events and user properties
// wait in memory until the service's start-up check has completed, then go
// out in the order they came, user properties first. Sampling is applied as
// events arrive, so a dropped event is neither held nor sent.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/event_params.h"
#include "analytics/log_policy.h"
#include "platform/sim/analytics_service.h"

namespace eng {
class Log;
}

namespace glyph {

// An event held back until the service is ready.
struct FireBaseEvent {
  std::string eventId;
  EventParams attributes;
};

// A user property held back until the service is ready.
struct AttrEvent {
  std::string eventId;
  std::string value;
};

class FirebaseManager {
 public:
  // Without a service nothing is ever delivered and everything is held.
  FirebaseManager(eng::AnalyticsService* service, eng::Log* log, LogPolicy policy = LogPolicy());
  FirebaseManager(const FirebaseManager&) = delete;
  FirebaseManager& operator=(const FirebaseManager&) = delete;

  // Starts the service's start-up check, once.
  void Initialize();
  // Answers at once when the check has completed (true when the service is
  // usable); otherwise starts the check and answers when it completes.
  void Initialize(std::function<void(bool)> callback);

  void LogEvent(std::string_view eventId, const EventParams& attributes = {});
  void SetUserProperty(std::string_view name, std::string_view value);

  LogPolicy& policy() { return policy_; }
  bool initialized() const { return initialized_; }
  eng::DependencyStatus dependencyStatus() const { return dependencyStatus_; }
  // Copies of what is held back, oldest first.
  std::vector<FireBaseEvent> cachedEvents() const;
  std::vector<AttrEvent> cachedUserProperties() const;

  // The parameters as the service takes them, in order.
  static std::vector<eng::EventParameter> convert(const EventParams& attributes);

 private:
  void onCheckCompleted(eng::DependencyStatus status);
  void flush();
  void send(std::string_view eventId, const EventParams& attributes);

  eng::AnalyticsService* service_;
  eng::Log* log_;
  LogPolicy policy_;

  // One lock per list. A completing check takes them in the order callbacks,
  // properties, events, holding the callbacks lock throughout; they are
  // recursive because a waiting callback may log an event or set a property.
  mutable std::recursive_mutex callbacksLock_;
  mutable std::recursive_mutex attrLock_;
  mutable std::recursive_mutex eventLock_;
  std::vector<std::function<void(bool)>> initializedMethods_;
  std::vector<AttrEvent> attrCache_;
  std::vector<FireBaseEvent> eventCache_;

  eng::DependencyStatus dependencyStatus_ = eng::DependencyStatus::UnavailableOther;
  // Read under the list locks by callers on any thread, written under the
  // callbacks lock by the completion: atomic, as the locks differ.
  std::atomic<bool> initialized_ = false;
  bool hasinitialized_ = false;
  // The service answers later; its answer must not reach a manager that is
  // gone by then.
  std::shared_ptr<FirebaseManager*> self_ = std::make_shared<FirebaseManager*>(this);
};

}  // namespace glyph
