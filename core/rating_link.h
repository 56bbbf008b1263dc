// Where a "rate the game" answer takes the player: the iOS store's
// write-review page of the game, or the Android store's details page of its
// package; nowhere on other systems.
#pragma once

#include <string>
#include <string_view>

#include "platform/os/os_services.h"

namespace glyph {

// The settings key of the game's numeric iOS store id.
inline constexpr std::string_view kIosStoreIdKey = "store_id_ios";

// Empty when there is nothing to open (another system, or no id to name).
std::string ratingLink(eng::OsPlatform platform, std::string_view iosStoreId, std::string_view packageIdentifier);

}  // namespace glyph
