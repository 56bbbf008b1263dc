// Draws a picture over its object's UI rect, or a plain colour fill when it
// has none, so that panels and buttons need no image files; the corners may
// be rounded either way.
#pragma once

#include <utility>

#include "platform/base/color.h"
#include "platform/gfx/sprite.h"
#include "platform/scene/component.h"

namespace eng {

class UiImage : public ComponentOf<UiImage> {
 public:
  // Stretched over the rect; empty: the rect is filled with the colour.
  const Sprite& sprite() const { return sprite_; }
  void setSprite(Sprite sprite) { sprite_ = std::move(sprite); }
  // Tint of the picture, or the fill; alpha fades it. A fully transparent
  // image still takes hits, which makes an invisible touch area.
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  // In UI units; 0 keeps square corners. The renderer limits it to half the
  // shorter side.
  float cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(float r) { cornerRadius_ = r < 0 ? 0 : r; }

  bool fillsWithColor() const { return sprite_.empty(); }

 private:
  Sprite sprite_;
  Color color_;
  float cornerRadius_ = 0;
};

}  // namespace eng
