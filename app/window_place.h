// The window's size and place on the desktop, kept between runs in the
// player's store beside the other settings, so that the game opens where the
// player left it.
#pragma once

#include <optional>

#include "platform/render/window.h"
#include "platform/store/key_value_store.h"

namespace glyph {

inline constexpr const char* kWindowXKey = "glyph_window_x";
inline constexpr const char* kWindowYKey = "glyph_window_y";
inline constexpr const char* kWindowWidthKey = "glyph_window_width";
inline constexpr const char* kWindowHeightKey = "glyph_window_height";
inline constexpr const char* kWindowFullscreenKey = "glyph_window_fullscreen";

// What was kept, laid over the defaults: a size only when both sides are
// kept and within reason, a position only when both coordinates are kept.
eng::WindowPlace readWindowPlace(const eng::KeyValueStore& store, const eng::WindowPlace& defaults = {});
void writeWindowPlace(eng::KeyValueStore& store, const eng::WindowPlace& place);

}  // namespace glyph
