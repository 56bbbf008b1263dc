// The kinds of ad the stand-in networks serve, as the sandbox document names
// them ("banner", "interstitial", "rewarded", "native").
#pragma once

#include <optional>
#include <string_view>

namespace eng::adsim {

enum class AdKind { Banner, Interstitial, Rewarded, Native };

constexpr std::string_view kindName(AdKind kind) {
  switch (kind) {
    case AdKind::Banner:
      return "banner";
    case AdKind::Interstitial:
      return "interstitial";
    case AdKind::Rewarded:
      return "rewarded";
    case AdKind::Native:
      return "native";
  }
  return "banner";
}

inline std::optional<AdKind> kindNamed(std::string_view name) {
  for (AdKind k : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded, AdKind::Native})
    if (kindName(k) == name) return k;
  return std::nullopt;
}

}  // namespace eng::adsim
