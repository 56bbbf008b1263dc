// Colour and fade tweens of a sprite's tint; the user-interface layer offers
// the same for its images and labels through their own accessors.
#pragma once

#include "platform/gfx/sprite_renderer.h"
#include "platform/tween/tweens.h"

namespace eng {

inline Property<Color> tintOf(SpriteRenderer& renderer) { return property(renderer, &SpriteRenderer::color); }

// Bound to the renderer: destroying it (or its object) kills the tween.
inline Tween tweenColor(Tweens& tweens, SpriteRenderer& renderer, Color to, float duration) {
  return tweens.color(renderer, tintOf(renderer), to, duration);
}
inline Tween tweenFade(Tweens& tweens, SpriteRenderer& renderer, float alpha, float duration) {
  return tweens.fade(renderer, tintOf(renderer), alpha, duration);
}

}  // namespace eng
