// A picture to draw: a region of a texture and its size in world units.
#pragma once

#include <string>

#include "platform/base/vec.h"

namespace eng {

// A rectangle in normalised texture coordinates, origin at the top-left
// of the texture, as images are stored.
struct UvRect {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  friend bool operator==(const UvRect&, const UvRect&) = default;
};

struct Sprite {
  // Texture key: an image resource path ("Images/panel"), or "emoji:" and
  // the emoji's text ("emoji:🍎"), rasterised from the colour emoji font.
  std::string texture;
  UvRect region;
  // Size at scale 1 in world units (or UI units when drawn by an image).
  Vec2 size{1, 1};
  // Point of the sprite at the object's position, 0..1 from the bottom-left.
  Vec2 pivot{0.5f, 0.5f};

  bool empty() const { return texture.empty(); }

  // The upper or lower half of this sprite, as a sprite of its own.
  Sprite upperHalf() const;
  Sprite lowerHalf() const;

  friend bool operator==(const Sprite&, const Sprite&) = default;
};

}  // namespace eng
