// The state texts of an ad scene (ADTrader::SceneState), which analytics
// carry as the reason a video is or is not ready. Listed in the order they
// win when more than one holds; docs/ad-config.md explains each.
#pragma once

#include <string_view>

namespace glyph::scene_state {

inline constexpr std::string_view kNotDeployed = "not deployed";
inline constexpr std::string_view kUnknownScene = "unknown scene";
inline constexpr std::string_view kNoUnits = "no units";
inline constexpr std::string_view kCountryBlocked = "not allowed in this country";
inline constexpr std::string_view kCapped = "capped";
inline constexpr std::string_view kShowing = "showing";
inline constexpr std::string_view kCoolingDown = "cooling down";
inline constexpr std::string_view kReady = "ready";
inline constexpr std::string_view kNotRequested = "not requested";
inline constexpr std::string_view kLoading = "loading";
inline constexpr std::string_view kNoFill = "no fill";

}  // namespace glyph::scene_state
