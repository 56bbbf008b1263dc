#include "platform/shapes/shape.h"

#include "platform/scene/scene_object.h"

namespace eng {

bool Shape::containsPoint(Vec2 world) const {
  const Affine2 m = object().worldMatrix();
  // Affine2::inverse answers the identity for a flat matrix, which would
  // test the point in the wrong space.
  if (m.determinant() == 0) return false;
  return containsLocal(m.inverse().apply(world));
}

Bounds Shape::worldBounds() const { return boundsUnder(object().worldMatrix()); }

}  // namespace eng
