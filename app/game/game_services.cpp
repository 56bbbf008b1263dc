/*
 * Builds the services of one game session, provides them in the engine's world and takes them back
 * in the destructor. The engine's options and settings pick the variants, such as the desktop OS
 * with a data directory and the in-memory fake without one. Callbacks pass through the main-thread
 * queue with a weak reference to alive_, so those still queued when the set goes are dropped.
 * Later services are built from earlier ones, so the order of construction matters.
 */
#include "app/game/game_services.h"

#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "ads/ad_networks.h"
#include "ads/mediation/ad_util.h"
#include "ads/tt_ad_broker.h"
#include "analytics/network_utils.h"
#include "analytics/statistics_controller.h"
#include "analytics/tiktok_business.h"
#include "infra/main_thread_dispatcher.h"
#include "platform/adsim/ad_simulation.h"
#include "platform/net/curl_global.h"
#include "platform/net/curl_http_client.h"
#include "platform/net/loopback_only_http_client.h"
#include "platform/os/desktop_os.h"
#include "platform/os/fake_os.h"
#include "platform/runtime/engine.h"
#include "platform/sim/recording_analytics.h"
#include "platform/sim/recording_marketing.h"
#include "platform/sim/recording_social.h"

namespace glyph {
namespace {

using Alive = std::weak_ptr<const bool>;

// The main-thread queue, through the liveness check.
eng::PostToMain postToMain(Alive alive) {
  return [alive](std::function<void()> action) {
    MainThreadDispatcher::Enqueue([alive, action = std::move(action)] {
      // The flag is held weakly on purpose: a shared copy in the queue would keep it alive, and
      // this check would then pass after the destructor too.
      if (!alive.expired()) action();
    });
  };
}

eng::DelayedPost delayedPost(Alive alive) {
  return [alive](std::function<void()> action, float delaySeconds) {
    MainThreadDispatcher::Enqueue(
        [alive, action = std::move(action)] {
          // Tested after the delay has passed, so an answer that comes due after the destructor
          // does nothing.
          if (!alive.expired()) action();
        },
        delaySeconds);
  };
}

std::function<void(eng::Routine)> startRoutine(Alive alive) {
  return [alive](eng::Routine routine) {
    // The shared pointer lets the lambda be copied without copying the routine. Running it moves
    // the routine out, so it can hand it over only once.
    auto kept = std::make_shared<eng::Routine>(std::move(routine));
    // An empty routine starts nothing.
    MainThreadDispatcher::Enqueue([alive, kept]() { return alive.expired() ? eng::Routine() : std::move(*kept); });
  };
}

std::filesystem::path recordFile(const eng::Engine& engine, std::string_view name) {
  const auto& dir = engine.options().dataDir;
  return dir ? *dir / name : std::filesystem::path{};
}

// The stand-in's start-up answer, by the setting's word; an unknown word
// is said on the log and answers available, as a phone mostly does.
eng::DependencyStatus checkStatus(eng::Engine& engine) {
  static constexpr std::pair<std::string_view, eng::DependencyStatus> kWords[] = {
      {"available", eng::DependencyStatus::Available},
      {"disabled", eng::DependencyStatus::UnavailableDisabled},
      {"invalid", eng::DependencyStatus::UnavailableInvalid},
      {"missing", eng::DependencyStatus::UnavailableMissing},
      {"permission", eng::DependencyStatus::UnavailablePermission},
      {"update_required", eng::DependencyStatus::UnavailableUpdateRequired},
      {"updating", eng::DependencyStatus::UnavailableUpdating},
      {"other", eng::DependencyStatus::UnavailableOther},
  };
  const std::string word = engine.settings().getString(GameServices::kCheckStatusKey, "available");
  // The match is exact: "updating" gives UnavailableUpdating, while "Updating" matches nothing and
  // ends in the warning.
  for (const auto& [name, status] : kWords)
    if (word == name) return status;
  engine.log().warning("settings: " + std::string(GameServices::kCheckStatusKey) + " '" + word +
                       "' is not a start-up answer; the analytics service answers available");
  return eng::DependencyStatus::Available;
}

eng::RecordingAnalytics::Options analyticsOptions(eng::Engine& engine) {
  eng::RecordingAnalytics::Options o;
  o.file = recordFile(engine, GameServices::kAnalyticsRecord);
  o.status = checkStatus(engine);
  return o;
}

eng::RecordingSocial::Options socialOptions(const eng::Engine& engine) {
  eng::RecordingSocial::Options o;
  o.file = recordFile(engine, GameServices::kSocialRecord);
  return o;
}

std::unique_ptr<eng::HttpClient> makeHttp(eng::Engine& engine, eng::CurlGlobal& curl, const eng::PostToMain& post) {
  auto curlClient = std::make_unique<eng::CurlHttpClient>(
      curl, engine.log(), post, eng::CurlHttpClient::Options::fromSettings(engine.settings(), engine.log()));
  // Without network the curl client is not left out but owned by the loopback wrapper, so requests
  // within this machine still have a client to go through.
  if (engine.options().network) return curlClient;
  return std::make_unique<eng::LoopbackOnlyHttpClient>(std::move(curlClient), post);
}

std::unique_ptr<eng::OsServices> makeOs(eng::Engine& engine, const eng::PostToMain& post) {
  const auto& dir = engine.options().dataDir;
  if (dir)
    return std::make_unique<eng::DesktopOs>(eng::DesktopOs::Options::fromSettings(engine.settings(), *dir),
                                            engine.log(), post);
  auto fake = std::make_unique<eng::FakeOs>();
  // The fake is not built from the settings as DesktopOs is, so the package name is copied in by
  // hand.
  fake->package = engine.settings().getString("package_identifier");
  return fake;
}

// The stand-in ad networks as the sandbox document (with the data
// directory's override) and the settings say, seeded by the run's seed.
std::unique_ptr<eng::adsim::AdSimulation> makeAds(eng::Engine& engine, const eng::adsim::AdClock& clock) {
  const auto& dir = engine.options().dataDir;
  const std::filesystem::path game =
      engine.resources().root() / (std::string(eng::adsim::AdSandbox::kResource) + ".json");
  eng::adsim::AdSandbox sandbox = eng::adsim::AdSandbox::load(
      game, dir ? *dir / eng::adsim::AdSandbox::kOverrideFileName : std::filesystem::path{}, engine.log());
  // This and the seed have to be set before the sandbox is moved into the simulation below.
  sandbox.setNoFill(engine.settings().getBool("ad_no_fill"));
  // Its own generator: the game's seeds stay as they were without it.
  sandbox.seed(engine.options().seed.value_or(std::random_device{}()));
  auto ads = std::make_unique<eng::adsim::AdSimulation>(
      eng::adsim::AdSimulation::Parts{engine.world(), engine.resources(), &engine.sound(), clock, engine.log()},
      std::move(sandbox));
  // Passed as a function, so the position is worked out when the simulation asks for it, not fixed
  // now.
  ads->setBannerTop([] { return ADUtil::BannerBottomPosInDp(); });
  return ads;
}

}  // namespace

// The initialisers run in the order the header declares the members, whatever the order written
// here. That order gives each what it needs: alive_ before the wrapped callbacks, curl_ before
// http_, marketing_ before tiktok_, and os_ and http_ before network_.
GameServices::GameServices(eng::Engine& engine)
    : engine_(engine),
      alive_(std::make_shared<const bool>(true)),
      curl_(std::make_unique<eng::CurlGlobal>()),
      os_(makeOs(engine, postToMain(alive_))),
      http_(makeHttp(engine, *curl_, postToMain(alive_))),
      analytics_(std::make_unique<eng::RecordingAnalytics>(analyticsOptions(engine), delayedPost(alive_))),
      social_(std::make_unique<eng::RecordingSocial>(socialOptions(engine), delayedPost(alive_))),
      marketing_(std::make_unique<eng::RecordingMarketing>(recordFile(engine, kMarketingRecord))),
      // On the desktop the main thread is the user-interface thread.
      tiktok_(std::make_unique<TiktokBusiness>(*marketing_, engine.log(),
                                               [](const std::function<void()>& work) { work(); })),
      network_(std::make_unique<NetworkUtils>(
          NetworkUtils::Config::FromSettings(engine.settings()),
          NetworkUtils::Dependencies{.http = *http_,
                                     .os = *os_,
                                     .log = engine.log(),
                                     .clock = engine.clock(),
                                     .startRoutine = startRoutine(alive_),
                                     .logAdNetstate = [](const std::string& state, double delay) {
                                       // Looked up at each call, since the event log is a
                                       // component that may not exist; the state is then dropped.
                                       if (StatisticsController* log = StatisticsController::Instance())
                                         log->LogAdNetstate(state, delay);
                                     }})) {
  eng::Services& s = engine.world().services();
  s.provide<eng::OsServices>(*os_);
  s.provide<eng::HttpClient>(*http_);
  s.provide<eng::AnalyticsService>(*analytics_);
  s.provide<eng::SocialService>(*social_);
  s.provide<eng::MarketingService>(*marketing_);
  s.provide(*tiktok_);
  s.provide(*network_);
  // The clock comes first, because the simulation is built with a reference to it.
  adClock_ = std::make_unique<eng::adsim::EngineAdClock>(engine.clock());
  ads_ = makeAds(engine, *adClock_);
  s.provide(*ads_);
  AdNetworks::Use(ads_.get());
}

GameServices::~GameServices() {
  // First, so that nothing queued from now on reaches what follows.
  alive_.reset();
  eng::Services& s = engine_.world().services();
  // AdNetworks was given a raw pointer, so it is cleared while the simulation still exists.
  AdNetworks::Use(nullptr);
  TTAdBroker::adNative.reset();
  // From here the services are withdrawn in the reverse of the order they were provided. Each
  // leaves the world before its object is destroyed, so a lookup cannot find one that is already
  // gone.
  s.withdraw<eng::adsim::AdSimulation>();
  ads_.reset();
  s.withdraw<NetworkUtils>();
  s.withdraw<TiktokBusiness>();
  s.withdraw<eng::MarketingService>();
  s.withdraw<eng::SocialService>();
  s.withdraw<eng::AnalyticsService>();
  s.withdraw<eng::HttpClient>();
  s.withdraw<eng::OsServices>();
  // The HTTP workers stop before the services they might still answer.
  http_.reset();
}

}  // namespace glyph
