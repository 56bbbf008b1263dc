// The services the game's components find in the world next to the engine's
// own: the operating system, HTTP, the analytics, social and marketing
// stand-ins, the TikTok bridge, the network utilities and the stand-in ad
// networks (which the ad unit adapters reach through AdNetworks). One set per game
// session, provided in the engine's world when made and withdrawn when gone;
// the world's components must be destroyed before it (GameSession sees to it).
//
// With a data directory the OS keeps the install's identifiers there and the
// stand-ins append their JSON lines to files there; without one (tests) the
// OS is an in-memory fake whose advertising requests wait for an answer, so
// nothing leaves the process, and the stand-ins keep their lines in memory.
// HTTP reaches beyond this machine only when the engine's options allow it.
#pragma once

#include <memory>
#include <string_view>

namespace eng {
class CurlGlobal;
class Engine;
class HttpClient;
class OsServices;
class RecordingAnalytics;
class RecordingMarketing;
class RecordingSocial;
namespace adsim {
class AdClock;
class AdSimulation;
}  // namespace adsim
}  // namespace eng

namespace glyph {

class NetworkUtils;
class TiktokBusiness;

class GameServices {
 public:
  // The stand-ins' records, in the data directory.
  static constexpr std::string_view kAnalyticsRecord = "analytics.jsonl";
  static constexpr std::string_view kSocialRecord = "social.jsonl";
  static constexpr std::string_view kMarketingRecord = "marketing.jsonl";
  // The setting that says how the analytics stand-in's start-up check ends.
  static constexpr std::string_view kCheckStatusKey = "analytics_check_status";

  // engine must outlive the services.
  explicit GameServices(eng::Engine& engine);
  ~GameServices();
  GameServices(const GameServices&) = delete;
  GameServices& operator=(const GameServices&) = delete;

  eng::OsServices& os() { return *os_; }
  eng::RecordingAnalytics& analytics() { return *analytics_; }
  eng::RecordingSocial& social() { return *social_; }
  eng::RecordingMarketing& marketing() { return *marketing_; }
  TiktokBusiness& tiktok() { return *tiktok_; }
  NetworkUtils& network() { return *network_; }
  eng::adsim::AdSimulation& ads() { return *ads_; }

 private:
  eng::Engine& engine_;
  // Work handed to the main-thread queue checks it first: the queue belongs
  // to the process, and what is still queued when these services go must
  // not reach them.
  std::shared_ptr<const bool> alive_;
  std::unique_ptr<eng::CurlGlobal> curl_;
  std::unique_ptr<eng::OsServices> os_;
  std::unique_ptr<eng::HttpClient> http_;
  std::unique_ptr<eng::RecordingAnalytics> analytics_;
  std::unique_ptr<eng::RecordingSocial> social_;
  std::unique_ptr<eng::RecordingMarketing> marketing_;
  std::unique_ptr<TiktokBusiness> tiktok_;
  std::unique_ptr<NetworkUtils> network_;
  std::unique_ptr<eng::adsim::AdClock> adClock_;
  std::unique_ptr<eng::adsim::AdSimulation> ads_;
};

}  // namespace glyph
