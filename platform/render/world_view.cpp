/*
 * Sets the scale from the target's height alone; its width only decides how much is seen sideways.
 */
#include "platform/render/world_view.h"

#include "platform/input/camera.h"
#include "platform/scene/scene_object.h"

namespace eng {

WorldView WorldView::centred(Vec2 eye, float halfHeight, PixelSize target) {
  WorldView view;
  view.eye = eye;
  view.target = target;
  // A half height of 5 on 1920 pixels gives 192 pixels per unit.
  view.pixelsPerUnit = halfHeight > 0 && target.height > 0 ? static_cast<float>(target.height) / (2 * halfHeight) : 1;
  return view;
}

WorldView WorldView::of(const Camera& camera, PixelSize target) {
  return centred(camera.object().worldPosition().xy(), camera.halfHeight, target);
}

}  // namespace eng
