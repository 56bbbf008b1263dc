/*
 * Turns the sandbox document into settings per network and draws from them how each simulated load
 * and show turns out. Settings merges the two files, then fromJson walks the result through
 * Reader, where an absent or refused value leaves its default in place. The decide methods look up
 * the network and then the kind of ad, with defaults to fall back on at both steps. They share
 * random_, so a run repeats only with the same seed, settings and order of calls.
 */
#include "platform/adsim/ad_sandbox.h"

#include <cctype>
#include <cmath>

#include "platform/base/log.h"
#include "platform/store/settings.h"

namespace eng::adsim {

namespace {

// Reads one network's part, reporting wrong values with their place.
class Reader {
 public:
  Reader(std::string_view source, Log& log) : source_(source), log_(log) {}

  void report(const std::string& place, const std::string& what) {
    log_.warning("ads sandbox: " + source_ + ": " + place + ": " + what + "; the default is used");
  }

  // An absent key gives def without a report; only a wrong value is reported. The range test is
  // negated as a whole so that NaN, which fails both comparisons, is refused too.
  double share(const nlohmann::json& o, const std::string& place, const char* key, double def) {
    const auto it = o.find(key);
    if (it == o.end()) return def;
    if (!it->is_number() || !(it->get<double>() >= 0 && it->get<double>() <= 1)) {
      report(place + "/" + key, "not a number from 0 to 1");
      return def;
    }
    return it->get<double>();
  }
  double seconds(const nlohmann::json& o, const std::string& place, const char* key, double def) {
    const auto it = o.find(key);
    if (it == o.end()) return def;
    if (!it->is_number() || !(it->get<double>() >= 0 && it->get<double>() <= 600)) {
      report(place + "/" + key, "not a number of seconds from 0 to 600");
      return def;
    }
    return it->get<double>();
  }
  std::string text(const nlohmann::json& o, const std::string& place, const char* key, std::string def) {
    const auto it = o.find(key);
    if (it == o.end()) return def;
    if (!it->is_string()) {
      report(place + "/" + key, "not a text");
      return def;
    }
    return it->get<std::string>();
  }

  AdBehaviour behaviour(const nlohmann::json& o, const std::string& place) {
    AdBehaviour b;
    b.fill = share(o, place, "fill", b.fill);
    // Both ends are taken or neither, so the shortest never exceeds the longest. Equal ends are
    // allowed: [2, 2] gives a latency of exactly 2 seconds.
    if (const auto it = o.find("latency"); it != o.end()) {
      if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number() &&
          (*it)[0].get<double>() >= 0 && (*it)[0].get<double>() <= (*it)[1].get<double>() &&
          (*it)[1].get<double>() <= 600) {
        b.latencyMin = (*it)[0].get<double>();
        b.latencyMax = (*it)[1].get<double>();
      } else {
        report(place + "/latency", "not a range [shortest, longest] of seconds");
      }
    }
    if (const auto it = o.find("errors"); it != o.end()) {
      bool good = it->is_object();
      if (good)
        for (const auto& [code, weight] : it->items()) {
          char* end = nullptr;
          const long value = std::strtol(code.c_str(), &end, 10);
          // *end is the terminator only if strtol used the whole key, so "3" passes and "3x" does
          // not. The empty key needs its own test, as strtol stops on its terminator at once.
          if (code.empty() || *end != '\0' || !weight.is_number() || weight.get<double>() < 0) {
            good = false;
            break;
          }
          b.errors.emplace_back(static_cast<int>(value), weight.get<double>());
        }
      // One bad entry drops the whole table, with the entries already added, so that no partial
      // mix of errors is used.
      if (!good) {
        b.errors.clear();
        report(place + "/errors", "not an object of error codes and their weights");
      }
    }
    b.earlyClose = share(o, place, "early_close", b.earlyClose);
    b.showError = share(o, place, "show_error", b.showError);
    if (const auto it = o.find("paid_micros"); it != o.end()) {
      if (it->is_number_integer() && it->get<std::int64_t>() >= 0)
        b.paidMicros = it->get<std::int64_t>();
      else
        report(place + "/paid_micros", "not a whole number of micros");
    }
    b.currency = text(o, place, "currency", b.currency);
    b.seconds = seconds(o, place, "seconds", b.seconds);
    return b;
  }

  Creative creative(const nlohmann::json& o, const std::string& place) {
    Creative c;
    c.title = text(o, place, "title", c.title);
    c.tagline = text(o, place, "tagline", c.tagline);
    c.icon = text(o, place, "icon", c.icon);
    c.action = text(o, place, "action", c.action);
    c.clip = text(o, place, "clip", c.clip);
    const std::string colour = text(o, place, "colour", "");
    if (!colour.empty()) {
      char* end = nullptr;
      // end is set only when strtoul runs, so a text of the wrong length or without # leaves it
      // null and is reported. For "#ff8000" v is 0xff8000, and shifting it and adding 0xff gives
      // 0xff8000ff, fully opaque.
      const unsigned long v = colour.size() == 7 && colour[0] == '#' ? std::strtoul(colour.c_str() + 1, &end, 16) : 0;
      if (end && *end == '\0')
        c.colour = Color::fromRgba((static_cast<std::uint32_t>(v) << 8) | 0xff);
      else
        report(place + "/colour", "not a colour #rrggbb");
    }
    return c;
  }

 private:
  std::string source_;
  Log& log_;
};

}  // namespace

const AdBehaviour& NetworkSandbox::behaviour(AdKind kind) const {
  // Static because a reference to it is returned and must outlive the call.
  static const AdBehaviour fallback;
  const auto it = ads.find(kind);
  return it == ads.end() ? fallback : it->second;
}

AdSandbox AdSandbox::load(const std::filesystem::path& gameFile, const std::filesystem::path& overrideFile, Log& log) {
  const Settings merged = Settings::load(gameFile, overrideFile, log);
  std::string source = gameFile.filename().string();
  // After the merge a value can't be traced to one file, so reports name both when the override
  // exists.
  if (std::filesystem::exists(overrideFile)) source += " with " + overrideFile.filename().string();
  return fromJson(merged.json(), source, log);
}

AdSandbox AdSandbox::fromJson(const nlohmann::json& document, std::string_view source, Log& log) {
  AdSandbox sandbox;
  Reader read(source, log);
  const auto networks = document.find("networks");
  // find gives end() on a document that is not an object, so a malformed root lands here too; the
  // sandbox returned then answers the defaults for any name.
  if (networks == document.end() || !networks->is_object()) {
    read.report("/networks", "missing or not an object of networks");
    return sandbox;
  }
  for (const auto& [name, n] : networks->items()) {
    const std::string place = "/networks/" + name;
    if (!n.is_object()) {
      read.report(place, "not an object");
      continue;
    }
    NetworkSandbox& net = sandbox.networks_[name];
    const std::string thread = read.text(n, place, "callbacks", "main");
    if (thread != "main" && thread != "own") read.report(place + "/callbacks", "neither \"main\" nor \"own\"");
    net.ownThread = thread == "own";
    net.initSeconds = read.seconds(n, place, "init_seconds", net.initSeconds);
    if (const auto c = n.find("creative"); c != n.end() && c->is_object())
      net.creative = read.creative(*c, place + "/creative");
    if (const auto placements = n.find("placements"); placements != n.end()) {
      if (placements->is_object())
        for (const auto& [id, kindText] : placements->items()) {
          const auto kind = kindText.is_string() ? kindNamed(kindText.get<std::string>()) : std::nullopt;
          if (kind)
            net.placements[id] = *kind;
          else
            read.report(place + "/placements/" + id, "not a kind of ad");
        }
      else
        read.report(place + "/placements", "not an object of placement ids and kinds of ad");
    }
    if (const auto ads = n.find("ads"); ads != n.end() && ads->is_object()) {
      for (const auto& [kindText, b] : ads->items()) {
        const auto kind = kindNamed(kindText);
        if (!kind || !b.is_object()) {
          read.report(place + "/ads/" + kindText,
                      "not a kind of ad (banner, interstitial, rewarded, native) with an object");
          continue;
        }
        net.ads[*kind] = read.behaviour(b, place + "/ads/" + kindText);
      }
    }
  }
  return sandbox;
}

const NetworkSandbox& AdSandbox::network(std::string_view name) const {
  const auto it = networks_.find(name);
  return it == networks_.end() ? defaults_ : it->second;
}

AdKind AdSandbox::placementKind(std::string_view name, std::string_view placementId) const {
  const NetworkSandbox& net = network(name);
  if (const auto it = net.placements.find(placementId); it != net.placements.end()) return it->second;
  // An unlisted id decides by its own text, ignoring case: "Main_Reward" gives Rewarded,
  // "level_end" gives Interstitial. A banner or native placement therefore has to be listed.
  std::string lower(placementId);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.find("reward") != std::string::npos ? AdKind::Rewarded : AdKind::Interstitial;
}

double AdSandbox::uniform(double from, double to) {
  // An empty range returns its start without a draw, so it does not move the generator on.
  if (!(to > from)) return from;
  return std::uniform_real_distribution<double>(from, to)(random_);
}

AdSandbox::LoadDecision AdSandbox::decideLoad(std::string_view name, AdKind kind, int noFillCode) {
  const AdBehaviour& b = network(name).behaviour(kind);
  LoadDecision d;
  d.latency = uniform(b.latencyMin, b.latencyMax);
  // uniform(0, 1) stays below 1, so a fill of 1 always fills and a fill of 0 never does. With
  // noFill_ set this draw is skipped and noFillCode is the answer, still after the drawn latency.
  d.filled = !noFill_ && uniform(0, 1) < b.fill;
  d.error = noFillCode;
  if (d.filled || noFill_ || b.errors.empty()) return d;
  double total = 0;
  for (const auto& [code, weight] : b.errors) total += weight;
  // A weighted pick: with weight 3 for code 1 and weight 1 for code 2 the total is 4. A pick of 2
  // drops to -1 at code 1 and stops there; 3.5 drops to 0.5, then to -0.5 at code 2. If all
  // weights are 0 the loop runs out and the last code stays.
  double pick = uniform(0, total);
  for (const auto& [code, weight] : b.errors) {
    d.error = code;
    if ((pick -= weight) < 0) break;
  }
  return d;
}

std::optional<double> AdSandbox::decideEarlyClose(std::string_view name, AdKind kind, double length) {
  const AdBehaviour& b = network(name).behaviour(kind);
  if (!(uniform(0, 1) < b.earlyClose)) return std::nullopt;
  // Keeps clear of both ends: a length of 10 gives a moment between 1.5 and 8.5.
  return uniform(0.15, 0.85) * length;
}

bool AdSandbox::decideShowError(std::string_view name, AdKind kind) {
  return uniform(0, 1) < network(name).behaviour(kind).showError;
}

}  // namespace eng::adsim
