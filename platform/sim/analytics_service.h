// The analytics service the event log delivers to. On a phone this is the
// vendor's SDK; here RecordingAnalytics stands in and writes what it gets.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "platform/sim/event_parameter.h"

namespace eng {

// Result of the service's start-up check; only Available means usable.
enum class DependencyStatus {
  Available = 0,
  UnavailableDisabled = 1,
  UnavailableInvalid = 2,
  UnavailableMissing = 3,
  UnavailablePermission = 4,
  UnavailableUpdateRequired = 5,
  UnavailableUpdating = 6,
  UnavailableOther = 7,
};

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;

  // Starts the start-up check; done is called once, later, on the main
  // thread. Events may be sent whatever the result.
  virtual void checkDependencies(std::function<void(DependencyStatus)> done) = 0;
  // Parameters are delivered in the given order.
  virtual void logEvent(std::string_view name, std::span<const EventParameter> parameters) = 0;
  virtual void setUserProperty(std::string_view name, std::string_view value) = 0;

 protected:
  AnalyticsService() = default;
  AnalyticsService(const AnalyticsService&) = default;
  AnalyticsService& operator=(const AnalyticsService&) = default;
};

}  // namespace eng
