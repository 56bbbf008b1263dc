// Draws a sprite at its object's world transform.
#pragma once

#include "platform/base/color.h"
#include "platform/gfx/sprite.h"
#include "platform/scene/component.h"

namespace eng {

class SpriteView : public ComponentOf<SpriteView> {
 public:
  Sprite sprite;            // empty: nothing is drawn
  Color color;              // tint, multiplied with the picture; alpha fades
  int order = 0;            // drawing order: higher draws later (on top)
  bool silhouette = false;  // draw only the picture's shape, filled with color

  // Drawn when the component is enabled on an active object and has a sprite.
  bool visible() const { return isActiveAndEnabled() && !sprite.empty(); }
};

}  // namespace eng
