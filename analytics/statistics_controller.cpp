/*
 * Counts the game's events in the key-value store and hands them to firebase_, with level starts
 * and finishes also going to the marketing service. awake() makes the first component the instance
 * and sets log_, store_ and firebase_, on which the rest relies. In a later copy firebase_ stays
 * null, and the event entry points take that as the sign to pass the call to the instance.
 * LogEventWithParam is the main path: it forwards, counts, sends milestones through itself and
 * then delivers. Answers from the social service and the tracker come back through weak
 * references, as the component may be gone by then.
 */
#include "analytics/statistics_controller.h"

#include <array>
#include <charconv>
#include <nlohmann/json.hpp>

#include "analytics/iso_language_code.h"
#include "analytics/network_utils.h"
#include "analytics/tiktok_business.h"
#include "infra/main_thread_dispatcher.h"
#include "platform/base/log.h"
#include "platform/os/os_services.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/sim/analytics_service.h"
#include "platform/sim/social_service.h"
#include "platform/store/key_value_store.h"
#include "platform/store/settings.h"
#include "platform/time/clock.h"

namespace glyph {
namespace {

// Persisted keys of the event log.
constexpr const char* kUac25Record = "uac_25_record";
constexpr const char* kOpenTimes = "uac_open_times";
constexpr const char* kFirstOpenTime = "uac_first_open_time";
constexpr const char* kRetentionDay1 = "uac_retention_day1_logged";
constexpr const char* kRetentionWeek = "uac_retention_week_logged";
constexpr const char* kFirstOpenLogged = "first_open_logged";
constexpr const char* kRevenueSum = "ad_revenue_cache";
constexpr const char* kRevenueDetail = "ad_revenue_detail_cache";

// Settings keys (documented in the game's settings file).
constexpr const char* kSettingTrackerAppIdAndroid = "tracker_app_id_android";
constexpr const char* kSettingTrackerAppIdIos = "tracker_app_id_ios";
constexpr const char* kSettingTiktokAppId = "tiktok_app_id";

// Revenue is reported once the summed amount passes this.
constexpr double kRevenueThreshold = 0.02;

// Shortest text that reads back as the same float, whatever the locale: 0.012f gives "0.012". The
// buffer has room for any such text; "0" is the fallback should the conversion fail.
std::string floatText(float v) {
  std::array<char, 32> buf{};
  auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v);
  return ec == std::errc{} ? std::string(buf.data(), end) : std::string("0");
}

// One letter per format keeps the stored detail text short; a format not listed here becomes 'o'.
char formatLetter(std::string_view adFormat) {
  if (adFormat == "inter") return 'i';
  if (adFormat == "reward") return 'r';
  if (adFormat == "banner") return 'b';
  if (adFormat == "native") return 'n';
  return 'o';
}

}  // namespace

StatisticsController::StatisticsController() = default;

// A copy (from a template) carries the configuration only; it wakes up on
// its own and becomes the instance only if there is none.
StatisticsController::StatisticsController(const StatisticsController& other)
    : ComponentOf(other), appIdAndroid(other.appIdAndroid), appIdIOS(other.appIdIOS) {}

StatisticsController::~StatisticsController() = default;

StatisticsController* StatisticsController::Instance() { return instance_.get(); }

// The order matters: services first, then firebase_, then the social service, then the counters
// that log events.
void StatisticsController::awake() {
  // A later copy leaves the running event log alone.
  if (instance_) return;
  instance_ = weakAs<StatisticsController>();
  eng::World& w = *world();
  eng::Services& s = w.services();
  log_ = &s.get<eng::Log>();
  store_ = &s.get<eng::KeyValueStore>();
  frameClock_ = &s.get<eng::Clock>();
  const eng::Settings& settings = s.get<eng::Settings>();
  os_ = s.find<eng::OsServices>();
  social_ = s.find<eng::SocialService>();
  eventClock_ = s.find<EventClock>();
  tiktok_ = s.find<TiktokBusiness>();
  network_ = s.find<NetworkUtils>();
  if (appIdAndroid.empty()) appIdAndroid = settings.getString(kSettingTrackerAppIdAndroid);
  if (appIdIOS.empty()) appIdIOS = settings.getString(kSettingTrackerAppIdIos);

  // The country is asked for through a call back into this object. The bare this relies on the
  // policy being moved into firebase_, which this object owns.
  LogPolicy policy([this] { return countryCode(); });
  // Has to exist before the social service is started below: a deep link can lead to Attribution,
  // which uses firebase_ without testing it.
  firebase_ = std::make_unique<FirebaseManager>(s.find<eng::AnalyticsService>(), log_, std::move(policy));

  MainThreadDispatcher::Instance(w);
  if (!object().parent()) w.keepAcrossScenes(object());

  if (social_) {
    eng::Weak<StatisticsController> self = weakAs<StatisticsController>();
    if (!social_->isInitialized()) {
      social_->init(
          [self] {
            if (auto* me = self.get()) me->InitCallback();
          },
          [self](bool shown) {
            if (auto* me = self.get()) me->OnHideGame(shown);
          });
    } else {
      social_->activateApp();
      InitCallback();
    }
  }
  firebase_->Initialize();
  // Needs firebase_ in place, as LogEventWithParam would otherwise take this object for a spare
  // copy and not send the open and retention events.
  UACLog();
  logFirstOpen();
  // Can come last because the events logged by UACLog do not touch uac25Record_.
  loadUAC25Record();
}

void StatisticsController::start() { initTiktok(); }

void StatisticsController::initTiktok() {
  // Runs for every copy, the instance or not, as the bridge tolerates a
  // second start.
  eng::Services& s = world()->services();
  // Looked up afresh because tiktok_ is set on the instance alone, while this runs for copies too.
  auto* tiktok = s.find<TiktokBusiness>();
  if (!tiktok) return;
  auto* os = s.find<eng::OsServices>();
  tiktok->Configuration()
      .setAppId(os ? os->packageIdentifier() : std::string())
      .setBussinessId(s.get<eng::Settings>().getString(kSettingTiktokAppId));
  // The callback holds the log and not this component, so it does not depend on the component
  // still being there when the answer comes.
  eng::Log* log = &s.get<eng::Log>();
  tiktok->InitializeSDK([log](bool success, const std::string& message) {
    log->info(std::string("tiktok init with ") + (success ? "True" : "False") + " msg :" + message);
  });
}

// Sends the attributes as one line of JSON text, which TiktokBusiness::LogEvent parses back into
// an object. Without the marketing service the event is dropped here, while firebase_ still gets
// it.
void StatisticsController::tiktokLogEvent(std::string_view eventName, const EventParams& attributes) {
  if (!tiktok_) return;
  // Text that is not UTF-8 is replaced rather than thrown on: logging never
  // fails, whatever a caller puts in a parameter.
  tiktok_->LogEvent(eventName,
                    toJson(attributes).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

void StatisticsController::onDestroy() {
  // A spare copy that is destroyed must not clear the reference to the running instance. Once the
  // instance itself goes, the next component to wake up can take its place.
  if (instance_.sameTarget(this)) instance_.reset();
}

// --- social service ---

void StatisticsController::InitCallback() {
  // The initialisation callback carries no result, so success is read from the service itself.
  if (!social_ || !social_->isInitialized()) {
    warning("Failed to Initialize the Facebook SDK");
    return;
  }
  social_->activateApp();
  social_->logAppEvent("start", std::nullopt, {});
  eng::Weak<StatisticsController> self = weakAs<StatisticsController>();
  // Both link requests end in ParseFBDeepLink. Whichever first brings a campaign is stored, and
  // Attribution then ignores the other.
  social_->getAppLink([self](const eng::AppLink& link) {
    if (auto* me = self.get()) me->OnDeepLinkCallback(link);
  });
  social_->fetchDeferredAppLink([self](const eng::AppLink& link) {
    if (auto* me = self.get()) me->OnDeferredAppLinkCallback(link);
  });
}

void StatisticsController::OnHideGame(bool isGameShown) {
  // The social service covers the game now and then (log-in, sharing): the
  // game stands still meanwhile.
  frameClock_->setTimeScale(isGameShown ? 1.0f : 0.0f);
}

void StatisticsController::OnDeepLinkCallback(const eng::AppLink& link) { ParseFBDeepLink(link.targetUrl); }

void StatisticsController::OnDeferredAppLinkCallback(const eng::AppLink& link) { ParseFBDeepLink(link.targetUrl); }

void StatisticsController::ParseFBDeepLink(std::string_view url) {
  if (url.empty()) return;
  std::map<std::string, std::string> parameters = NetworkUtils::ParseQueryParameters(url);
  parameters["source"] = "fb";
  if (!parameters.contains("medium")) parameters["medium"] = "cpc";
  if (auto campaign = parameters.find("utm_campaign"); campaign != parameters.end())
    parameters["campaign"] = campaign->second;
  Attribution(parameters);
}

void StatisticsController::Attribution(const std::map<std::string, std::string>& parameters) {
  // All three values are required. ParseFBDeepLink always supplies source and medium, so for its
  // links the campaign decides whether anything is stored.
  auto campaign = parameters.find("campaign");
  auto source = parameters.find("source");
  auto medium = parameters.find("medium");
  if (campaign == parameters.end() || source == parameters.end() || medium == parameters.end()) return;
  eng::KeyValueStore& kv = store();
  // Once per install: the first attribution stays.
  if (kv.has("campaign") || kv.has("source") || kv.has("medium")) return;
  kv.setString("campaign", campaign->second);
  kv.setString("source", source->second);
  kv.setString("medium", medium->second);
  firebase_->SetUserProperty("utm_campaign", campaign->second);
  firebase_->SetUserProperty("utm_source", source->second);
  firebase_->SetUserProperty("utm_medium", medium->second);
  const float delay = static_cast<float>(frameClock_->realTimeSinceStartup());
  firebase_->LogEvent(
      "custom_attribution_confirm",
      EventParams{
          {"campaign", campaign->second}, {"source", source->second}, {"medium", medium->second}, {"delay", delay}});
}

// --- counters ---

void StatisticsController::UACLog() {
  eng::KeyValueStore& kv = store();
  // The count before this start, so 2 means the third start and 9 the tenth.
  const int opens = kv.getInt(kOpenTimes, 0);
  kv.setInt(kOpenTimes, opens + 1);
  if (opens == 2) LogEventWithParam("open_time_three");
  if (opens == 9) LogEventWithParam("open_time_ten");

  const int firstOpen = kv.getInt(kFirstOpenTime, -1);
  const int day1 = kv.getInt(kRetentionDay1, 0);
  const int week = kv.getInt(kRetentionWeek, 0);
  // -1 means no first open has been stored, so there is nothing to measure from yet. With both
  // flags at 1 no retention event is left to send, and the day arithmetic is skipped.
  if (firstOpen == -1 || (day1 == 1 && week == 1)) {
    kv.setInt(kFirstOpenTime, static_cast<int>(UTCCurrent()));
    return;
  }
  // The difference is between days, not times: a first open at 23:50 and a start at 00:10 the next
  // day give 1.
  const auto days = (clock().today() - clock().localDay(firstOpen)).count();
  // Exactly one day: a player who first returns on day 3 gets no "retention_day1".
  if (day1 == 0 && days == 1) {
    LogEventWithParam("retention_day1");
    kv.setInt(kRetentionDay1, 1);
  }
  // Any of days 1 to 6 will do, once. A first return on day 1 sends both events, one on day 3
  // sends this one alone, and a second start on day 0 sends neither.
  if (days >= 1 && days <= 6 && week == 0) {
    LogEventWithParam("retention_week");
    kv.setInt(kRetentionWeek, 1);
  }
}

void StatisticsController::logFirstOpen() { startFirstOpen(false, {}); }

void StatisticsController::logFirstOpenATT(std::string_view idfa) {
  if (!firebase_) return;  // only the instance reports
  startFirstOpen(true, idfa);
}

void StatisticsController::startFirstOpen(bool att, std::string_view idfa) {
  appId = appIdAndroid;
  if (appId.empty()) {
    warning("appid not configured!");
    return;
  }
  // The flag is set only after the tracker has accepted, so a report that failed or was never sent
  // is tried again at a later start.
  if (store().getInt(kFirstOpenLogged, 0) == 1) return;
  if (!network_) {
    warning("no network utilities: the first open is reported on a later start");
    return;
  }
  eng::Weak<StatisticsController> self = weakAs<StatisticsController>();
  auto done = [self, att](bool ok) {
    if (auto* me = self.get()) me->onFirstOpenResult(ok, att);
  };
  if (att) {
    info("will log firstopen(ATT)");
    network_->ReportVANTFirstOpenATT(appId, std::string(idfa), done);
  } else {
    info("will log first open");
    network_->ReportVANTFirstOpen(appId, done);
  }
}

void StatisticsController::onFirstOpenResult(bool ok, bool att) {
  info(std::string(att ? "firstopen(ATT) log result is :" : "firstopen log result is:") + (ok ? "True" : "False"));
  // Leaving the flag unset is what makes the next start report again.
  if (!ok) return;
  store().setInt(kFirstOpenLogged, 1);
  store().save();  // at once: a report must not be repeated after a crash
}

void StatisticsController::loadUAC25Record() {
  info("load uac 25 record");
  const std::string stored = store().getString(kUac25Record, "");
  std::optional<UAC25Record> loaded;
  if (!stored.empty()) loaded = UAC25Record::fromJson(stored);
  if (!stored.empty() && !loaded) warning("stored counters unreadable, starting afresh: " + stored);
  // Missing and unreadable text both lead to a fresh record for today; only the unreadable one
  // warns. A loaded record may be from an earlier day, which bringUpTo puts right before the next
  // count.
  uac25Record_ = loaded ? *loaded : UAC25Record::fresh(GetCurrLocalDateStr());
}

void StatisticsController::PersistUAC25Record() {
  const std::string json = uac25Record_.toJson();
  info("json str is :" + json);
  store().setString(kUac25Record, json);
}

// Milestones go back through LogEventWithParam. A milestone must therefore never be named
// "game_start", or it would be counted as a level itself.
void StatisticsController::logMilestones(const std::vector<std::string>& events) {
  for (const std::string& name : events) LogEventWithParam(name);
}

// --- entry points ---

void StatisticsController::LogEventWithParam(std::string_view eventId, const EventParams& attributes) {
  if (!firebase_) {
    // A copy that did not become the instance passes events on.
    if (StatisticsController* live = Instance(); live && live != this) live->LogEventWithParam(eventId, attributes);
    return;
  }
  if (eventId == "game_start") tiktokLogEvent("achieve_level", attributes);
  if (eventId == "game_finish") tiktokLogEvent("unlock_achievement", attributes);
  if (eventId == "game_start") {
    // Must come before the count, so that a level played after midnight is counted for the new day
    // and not added to yesterday's.
    uac25Record_.bringUpTo(GetCurrLocalDateStr());
    // Milestones are sent before the event that caused them, which is delivered at the end of the
    // method.
    logMilestones(uac25Record_.countLevel());
    PersistUAC25Record();
  }
  // Only the "show" step of an advertisement counts. Other steps, and types other than "inter" and
  // "reward", are delivered without changing a counter.
  if (eventId == "vant_ad_event" && attributes.stringOf("event_type") == "show") {
    uac25Record_.bringUpTo(GetCurrLocalDateStr());
    const std::string_view type = attributes.stringOf("ad_type");
    if (type == "inter") {
      logMilestones(uac25Record_.countInterstitial());
      PersistUAC25Record();
    } else if (type == "reward") {
      logMilestones(uac25Record_.countReward());
      PersistUAC25Record();
    }
  }
  firebase_->LogEvent(eventId, attributes);
}

void StatisticsController::LogEvent(std::string_view eventId, const EventParams& attributes) {
  LogEventWithParam(eventId, attributes);
}

// Sums small amounts across calls and restarts. With 0.012 and then 0.009, the first call stores
// 0.012 and the detail "|0.012,i" for an interstitial; the second reaches about 0.021, sends the
// event and stores 0 and an empty detail. The currency sent is that of the call that passes the
// threshold.
void StatisticsController::LogAdRevenue(float adRevenue, std::optional<std::string_view> currency,
                                        std::string_view adFormat, std::string_view, std::string_view) {
  if (!firebase_) {
    if (StatisticsController* live = Instance(); live && live != this)
      live->LogAdRevenue(adRevenue, currency, adFormat);
    return;
  }
  eng::KeyValueStore& kv = store();
  float sum = kv.getFloat(kRevenueSum, 0.0f);
  std::string detail = kv.getString(kRevenueDetail, "");
  detail += '|';
  detail += floatText(adRevenue);
  detail += ',';
  detail += formatLetter(adFormat);
  sum += adRevenue;
  // Strictly greater, and compared as double: a sum of 0.02f is slightly below 0.02 there and
  // keeps accumulating.
  if (static_cast<double>(sum) > kRevenueThreshold) {
    LogEventWithParam("vant_ad_revenue",
                      EventParams{{"value", static_cast<double>(sum)}, {"currency", currency.value_or("unknown")}});
    sum = 0.0f;
    detail.clear();
  }
  // Written on both paths: the new sum, or zero after a report, so that the same revenue is not
  // sent twice.
  kv.setFloat(kRevenueSum, sum);
  kv.setString(kRevenueDetail, detail);
}

void StatisticsController::LogAdNetstate(std::string_view state, double delay) {
  if (!firebase_) {
    if (StatisticsController* live = Instance(); live && live != this) live->LogAdNetstate(state, delay);
    return;
  }
  // Goes straight to firebase_, past the counters and the marketing service. The version is empty
  // until setAdLibraryVersion has been called.
  firebase_->LogEvent("ad_netstate",
                      EventParams{{"value", delay}, {"ad_state", state}, {"version", adLibraryVersion_}});
}

// --- helpers ---

const EventClock& StatisticsController::clock() const { return eventClock_ ? *eventClock_ : systemClock_; }

// Valid only once awake() has set store_ on the instance; in a spare copy the pointer is null,
// which is why LogAdRevenue tests firebase_ first.
eng::KeyValueStore& StatisticsController::store() { return *store_; }

void StatisticsController::info(std::string_view text) const { log_->info(text); }

void StatisticsController::warning(std::string_view text) const { log_->warning(text); }

std::string StatisticsController::countryCode() const {
  if (!os_) return "";
  return ISOLanguageCode::GetCountryCode(*os_, *log_);
}

}  // namespace glyph
