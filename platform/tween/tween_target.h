// What a tween acts on. Its scene object identifies it for the by-target
// controls (kill every tween of this tile) and, with the component when the
// tween drives a component's value, keeps it alive: the tween dies, silently,
// the moment either is destroyed.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"

namespace eng {

class TweenTarget {
 public:
  TweenTarget() = default;  // none: the tween lives until it ends or is killed
  TweenTarget(SceneObject& object) : bound_(true), object_(object.weak()) {}  // NOLINT: converts like a reference
  TweenTarget(Component& component)                                           // NOLINT: converts like a reference
      : bound_(true), toComponent_(true), object_(component.object().weak()), component_(component.weak()) {}

  bool bound() const { return bound_; }
  // Bound and nothing of it destroyed; an unbound target is always alive.
  bool alive() const {
    if (!bound_) return true;
    return !object_.expired() && (!toComponent_ || !component_.expired());
  }
  bool is(const SceneObject& object) const { return bound_ && object_.sameTarget(&object); }
  // The object it is bound to; null when unbound or destroyed.
  SceneObject* object() const { return bound_ ? object_.get() : nullptr; }

 private:
  bool bound_ = false;  // first: all an unbound tween's step reads
  bool toComponent_ = false;
  Weak<SceneObject> object_;
  Weak<Component> component_;
};

}  // namespace eng
