// How a camera maps the world onto a target of some pixel size: the same
// mapping as the camera's own world-to-screen conversion, with y turned to
// run downwards as target pixels do.
#pragma once

#include "platform/base/vec.h"
#include "platform/render/render_target.h"

namespace eng {

class Camera;

struct WorldView {
  Vec2 eye;  // world point at the centre of the target
  float pixelsPerUnit = 1;
  PixelSize target;

  // The camera's view; a camera with no height sees one unit per pixel.
  static WorldView of(const Camera& camera, PixelSize target);
  // Centred on eye with halfHeight world units above and below.
  static WorldView centred(Vec2 eye, float halfHeight, PixelSize target);

  Vec2 toPixels(Vec2 world) const {
    return {(world.x - eye.x) * pixelsPerUnit + static_cast<float>(target.width) * 0.5f,
            static_cast<float>(target.height) * 0.5f - (world.y - eye.y) * pixelsPerUnit};
  }
  Vec2 toWorld(Vec2 pixels) const {
    return {(pixels.x - static_cast<float>(target.width) * 0.5f) / pixelsPerUnit + eye.x,
            (static_cast<float>(target.height) * 0.5f - pixels.y) / pixelsPerUnit + eye.y};
  }
};

}  // namespace eng
