// The base of the 2D collision shapes a point query finds. A shape is laid
// out in its object's local space and follows the object's world position,
// scale and rotation.
#pragma once

#include "platform/base/affine.h"
#include "platform/base/vec.h"
#include "platform/scene/component.h"
#include "platform/shapes/bounds.h"

namespace eng {

class Shape : public Component {
 public:
  // Where the shape's centre (or its points' origin) sits, in local units.
  Vec2 offset;

  // Pure geometry: whether the world point lies inside the shape (edges
  // count as inside), whatever the component's state. Queries leave out
  // disabled shapes and inactive objects. An object scaled to nothing
  // contains no point.
  bool containsPoint(Vec2 world) const;
  // The world-space box around the shape as it is now transformed.
  Bounds worldBounds() const;

 protected:
  Shape() = default;
  Shape(const Shape&) = default;

  virtual bool containsLocal(Vec2 local) const = 0;
  virtual Bounds boundsUnder(const Affine2& toWorld) const = 0;
};

}  // namespace eng
