/*
 * Keeps the window's size, position and full-screen flag as separate integers, and checks them on
 * the way back in. Each of the three falls back to its default alone, so a damaged size does not
 * cost a good position.
 */
#include "app/window_place.h"

#include <limits>

namespace glyph {

namespace {

// Far beyond any display, and below the window's own minimum, a kept size is
// a damaged value, not the player's choice.
constexpr int kLargestSide = 16384;

std::optional<int> kept(const eng::KeyValueStore& store, const char* key) {
  if (!store.has(key)) return std::nullopt;
  // The smallest int marks absence, so a key holding that very value reads as never kept.
  constexpr int kAbsent = std::numeric_limits<int>::min();
  const int value = store.getInt(key, kAbsent);
  if (value == kAbsent) return std::nullopt;
  return value;
}

}  // namespace

eng::WindowPlace readWindowPlace(const eng::KeyValueStore& store, const eng::WindowPlace& defaults) {
  eng::WindowPlace place = defaults;
  const auto width = kept(store, kWindowWidthKey), height = kept(store, kWindowHeightKey);
  // One bad side drops both: 1280 by 20000 leaves the default size.
  if (width && height && *width >= eng::kWindowMinimumSize.width && *height >= eng::kWindowMinimumSize.height &&
      *width <= kLargestSide && *height <= kLargestSide)
    place.size = {*width, *height};
  const auto x = kept(store, kWindowXKey), y = kept(store, kWindowYKey);
  // Negative coordinates are valid: -1200, 40 is accepted, while 16384, 40 is dropped whole.
  if (x && y && *x > -kLargestSide && *x<kLargestSide&& * y> - kLargestSide && *y < kLargestSide)
    place.position = eng::PixelPoint{*x, *y};
  if (const auto fullscreen = kept(store, kWindowFullscreenKey)) place.fullscreen = *fullscreen == 1;
  return place;
}

void writeWindowPlace(eng::KeyValueStore& store, const eng::WindowPlace& place) {
  store.setInt(kWindowWidthKey, place.size.width);
  store.setInt(kWindowHeightKey, place.size.height);
  if (place.position) {
    store.setInt(kWindowXKey, place.position->x);
    store.setInt(kWindowYKey, place.position->y);
  } else {
    // Without the removal, coordinates from an earlier write would come back as this window's
    // position.
    store.remove(kWindowXKey);
    store.remove(kWindowYKey);
  }
  store.setInt(kWindowFullscreenKey, place.fullscreen ? 1 : 0);
  store.save();
}

}  // namespace glyph
