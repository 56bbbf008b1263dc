// The event log: the one door through which the game reports what happens.
// Every part of the game hands its events to LogEventWithParam; from there
// they are counted (app opens, retention, daily levels and advertisements,
// with milestone events of their own), forwarded in part to the marketing
// service, sampled, held until the analytics service is ready and delivered.
// It also starts the social and marketing services, the first-open report,
// and turns deep links into a one-time attribution.
//
// One component for the whole run, placed with the first scene and kept
// across scenes; Instance() is the first one that woke up. It finds its
// collaborators in the world's services when it wakes up: the engine's own
// eng::Log, eng::KeyValueStore, eng::Settings and eng::Clock, which are
// always there, and eng::OsServices, eng::AnalyticsService,
// eng::SocialService, glyph::TiktokBusiness, glyph::NetworkUtils, and an
// EventClock when the wall clock or time zone is to be replaced (tests),
// which may be missing: a missing one only switches off what needs it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "analytics/event_clock.h"
#include "analytics/event_params.h"
#include "analytics/firebase_manager.h"
#include "analytics/uac25_record.h"
#include "platform/scene/component.h"
#include "platform/scene/weak.h"

namespace eng {
class Clock;
class KeyValueStore;
class Log;
class OsServices;
class SocialService;
struct AppLink;
}  // namespace eng

namespace glyph {

class NetworkUtils;
class TiktokBusiness;

class StatisticsController : public eng::ComponentOf<StatisticsController> {
 public:
  StatisticsController();
  StatisticsController(const StatisticsController& other);
  ~StatisticsController() override;

  // The live event log, or null before the first scene has started it.
  static StatisticsController* Instance();

  // Hands one event in. Never answers and never fails: whether the event
  // was delivered, held back or dropped by sampling is not the caller's
  // business. An event without parameters carries none.
  void LogEventWithParam(std::string_view eventId, const EventParams& attributes = {});
  void LogEvent(std::string_view eventId, const EventParams& attributes = {});
  // One paid advertisement impression. Small amounts are summed in the store
  // and reported together once they pass 0.02; adSource and biddingSource
  // are accepted for the callers' sake and not used.
  void LogAdRevenue(float adRevenue, std::optional<std::string_view> currency, std::string_view adFormat,
                    std::string_view adSource = {}, std::string_view biddingSource = {});
  // The network-state probe's result, as "ad_netstate".
  void LogAdNetstate(std::string_view state, double delay);
  void PersistUAC25Record();
  // The first-open report on platforms with a tracking consent, where the
  // caller has the advertising identifier already.
  void logFirstOpenATT(std::string_view idfa);

  // The wall clock of the counters (see EventClock).
  std::int64_t UTCCurrent() const { return clock().UTCCurrent(); }
  double GetUTCCurrentTimeStamp(bool mill) const { return clock().GetUTCCurrentTimeStamp(mill); }
  LocalDateTime UnixTimeStampToDateTime(double seconds) const { return clock().UnixTimeStampToDateTime(seconds); }
  std::string GetCurrLocalDateStr() const { return clock().GetCurrLocalDateStr(); }

  // The version text sent with "ad_netstate"; the ad broker sets it from
  // the mediation library it wires up.
  void setAdLibraryVersion(std::string version) { adLibraryVersion_ = std::move(version); }

  // Null on a copy that did not become the instance.
  FirebaseManager* firebase() { return firebase_.get(); }
  const UAC25Record& uac25Record() const { return uac25Record_; }

  // The attribution tracker's application ids, from the settings when the
  // component wakes up unless set before; appId is the one in use.
  std::string appIdAndroid;
  std::string appIdIOS;
  std::string appId;

 protected:
  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  void InitCallback();
  void OnHideGame(bool isGameShown);
  void OnDeepLinkCallback(const eng::AppLink& link);
  void OnDeferredAppLinkCallback(const eng::AppLink& link);
  void ParseFBDeepLink(std::string_view url);
  void Attribution(const std::map<std::string, std::string>& parameters);
  void UACLog();
  void logFirstOpen();
  void loadUAC25Record();
  void startFirstOpen(bool att, std::string_view idfa);
  void onFirstOpenResult(bool ok, bool att);
  void initTiktok();
  void tiktokLogEvent(std::string_view eventName, const EventParams& attributes);

  void logMilestones(const std::vector<std::string>& events);
  const EventClock& clock() const;
  eng::KeyValueStore& store();
  void info(std::string_view text) const;
  void warning(std::string_view text) const;
  std::string countryCode() const;

  std::unique_ptr<FirebaseManager> firebase_;
  UAC25Record uac25Record_;
  std::string adLibraryVersion_;

  // Collaborators found in the world when waking up; not owned. The
  // engine's own (log, store, frame clock) are set from then on.
  eng::Log* log_ = nullptr;
  eng::KeyValueStore* store_ = nullptr;
  eng::Clock* frameClock_ = nullptr;
  eng::OsServices* os_ = nullptr;
  eng::SocialService* social_ = nullptr;
  TiktokBusiness* tiktok_ = nullptr;
  NetworkUtils* network_ = nullptr;
  const EventClock* eventClock_ = nullptr;
  EventClock systemClock_;

  inline static eng::Weak<StatisticsController> instance_;
};

}  // namespace glyph
