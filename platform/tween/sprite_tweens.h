// Colour and fade tweens of a sprite's tint; the user-interface layer offers
// the same for its images and labels through their own accessors.
#pragma once

#include "platform/gfx/sprite_view.h"
#include "platform/tween/tweens.h"

namespace eng {

inline Property<Color> tintOf(SpriteView& renderer) { return property(renderer, &SpriteView::color); }

// Bound to the renderer: destroying it (or its object) kills the tween.
inline Tween tweenColor(Tweens& tweens, SpriteView& renderer, Color to, float duration) {
  return tweens.color(renderer, tintOf(renderer), to, duration);
}
inline Tween tweenFade(Tweens& tweens, SpriteView& renderer, float alpha, float duration) {
  return tweens.fade(renderer, tintOf(renderer), alpha, duration);
}

}  // namespace eng
