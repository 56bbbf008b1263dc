// How the stand-in ad networks behave, read from the sandbox document
// (Json/cfg/ad_sandbox under the assets, with an ad_sandbox.json in the data
// directory laid over it as settings.json is): per network whether it calls
// back on a thread of its own, how long its start takes and the ad it
// advertises; per network and kind of ad the fill rate, the load latency
// range, the mix of errors when nothing fills, the share of viewers who close
// a video early, the share of shows that fail on screen and what a show
// pays. Decisions are drawn from one seeded generator, so a run repeats.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/adsim/ad_kind.h"
#include "platform/base/color.h"

namespace eng {
class Log;
}

namespace eng::adsim {

struct AdBehaviour {
  double fill = 1;                            // share of loads that fill
  double latencyMin = 0.3, latencyMax = 1.2;  // seconds from load to its answer
  // Error codes of the network with their weights, for loads that do not
  // fill; empty: the network's own no-fill code.
  std::vector<std::pair<int, double>> errors;
  double earlyClose = 0;  // share of simulated viewers who close a video before its reward
  double showError = 0;   // share of shows that fail while on screen
  std::int64_t paidMicros = 0;
  std::string currency = "USD";
  // Rewarded: seconds of watching until the reward; interstitial: until it can be closed.
  double seconds = 10;
};

// What a network's ads advertise: the texts and picture of its still card,
// banner and native card, and the clip its videos play.
struct Creative {
  std::string title = "Ad";
  std::string tagline;
  std::string icon = "📣";
  std::string action = "INSTALL";
  std::string clip;  // a clip resource path ("Video/ad_comet_hop"); empty: a still card only
  Color colour{0.25f, 0.3f, 0.45f, 1};
};

struct NetworkSandbox {
  bool ownThread = false;  // callbacks come on the network's own thread
  double initSeconds = 0.2;
  Creative creative;
  std::map<AdKind, AdBehaviour> ads;
  // Placement ids of networks that are told the kind of ad by the id alone.
  std::map<std::string, AdKind, std::less<>> placements;

  const AdBehaviour& behaviour(AdKind kind) const;
};

class AdSandbox {
 public:
  static constexpr std::string_view kResource = "Json/cfg/ad_sandbox";
  static constexpr const char* kOverrideFileName = "ad_sandbox.json";

  AdSandbox() = default;
  // The game's document with the override laid over it; a missing or
  // malformed file, or a wrong value in one, is reported naming the file and
  // the place, and the defaults stand in for what could not be read.
  static AdSandbox load(const std::filesystem::path& gameFile, const std::filesystem::path& overrideFile, Log& log);
  static AdSandbox fromJson(const nlohmann::json& document, std::string_view source, Log& log);

  // Every load fails with the network's no-fill error: a run with no ads at all.
  void setNoFill(bool on) { noFill_ = on; }
  bool noFill() const { return noFill_; }
  void seed(std::uint32_t seed) { random_.seed(seed); }

  // Networks are "ggo", "fb", "tt" and "engine"; any other answers the defaults.
  const NetworkSandbox& network(std::string_view name) const;

  struct LoadDecision {
    bool filled = false;
    int error = 0;  // when not filled
    double latency = 0;
  };
  // The kind of ad a placement id stands for: as the network's "placements"
  // list it, else rewarded when the id says "reward", else an interstitial.
  AdKind placementKind(std::string_view network, std::string_view placementId) const;

  LoadDecision decideLoad(std::string_view network, AdKind kind, int noFillCode);
  // When a simulated viewer closes a video of this length early: a moment
  // before its end, or none for a viewer who watches it through.
  std::optional<double> decideEarlyClose(std::string_view network, AdKind kind, double length);
  bool decideShowError(std::string_view network, AdKind kind);

 private:
  double uniform(double from, double to);

  std::map<std::string, NetworkSandbox, std::less<>> networks_;
  NetworkSandbox defaults_;
  bool noFill_ = false;
  std::mt19937 random_{1};
};

}  // namespace eng::adsim
