// The base of everything attached to a scene object: owned by its object,
// found by type, and driven through a life cycle by the world.
#pragma once

#include <memory>

#include "platform/scene/clone_map.h"
#include "platform/scene/weak.h"

namespace eng {

class SceneObject;
class World;
class Services;

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component& operator=(const Component&) = delete;

  SceneObject& object() const { return *owner_; }
  // Null while the object is not in a world (a template, say).
  World* world() const;
  // The services of the object's world; only valid in a world.
  Services& services() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled, on an object that is active in the hierarchy, not destroyed.
  bool isActiveAndEnabled() const;
  bool destroyed() const { return !alive_; }
  // Removes this component alone from its object: inert at once, onDestroy
  // and the freeing at the end of the frame, like a destroyed object.
  void destroy();

  Weak<Component> weak() { return {this, alive_}; }
  template <class T>
  Weak<T> weakAs() {
    return {static_cast<T*>(this), alive_};
  }

  // A deep copy for template instantiation; the copy's references still
  // point into the template until remapReferences runs on it.
  virtual std::unique_ptr<Component> clone() const = 0;
  virtual void remapReferences(const CloneMap&) {}

 protected:
  // Only the copy made by clone() copies a component; the copy starts afresh
  // in the life cycle.
  Component(const Component& other) : enabled_(other.enabled_) {}

  // Once, when the object is first active in a world.
  virtual void awake() {}
  // Each time the component becomes active and enabled, and the reverse.
  virtual void onEnable() {}
  virtual void onDisable() {}
  // Once, before the component's first update.
  virtual void start() {}
  // Once per frame while active and enabled.
  virtual void update() {}
  // When the component or its object is destroyed, if it was ever awake.
  virtual void onDestroy() {}

 private:
  friend class SceneObject;
  friend class World;

  SceneObject* owner_ = nullptr;
  std::shared_ptr<LifeToken> alive_ = std::make_shared<LifeToken>();
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // onEnable ran without a matching onDisable
};

// Gives a component its clone() by copy construction.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
 public:
  std::unique_ptr<Component> clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }

 protected:
  using Base::Base;
};

}  // namespace eng
