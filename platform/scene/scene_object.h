// An object of the scene graph: a name, a parent and ordered children, an
// activation flag, a transform in the plane facing the viewer (z is kept) and
// the components that give it behaviour.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/affine.h"
#include "platform/base/vec.h"
#include "platform/scene/component.h"

namespace eng {

class World;

class SceneObject {
 public:
  explicit SceneObject(std::string name = "object");
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  // --- identity and hierarchy ---
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  SceneObject* parent() const { return parent_; }
  World* world() const { return world_; }
  Weak<SceneObject> weak() { return {this, alive_}; }

  // Children in order, including any destroyed this frame (they leave at the
  // end of the frame, so iterating while destroying is safe).
  std::size_t childCount() const { return children_.size(); }
  SceneObject& child(std::size_t index) const { return *children_.at(index); }
  template <class F>
  void forEachChild(F&& f) const {
    for (std::size_t i = 0; i < children_.size(); ++i) f(*children_[i]);
  }
  SceneObject& createChild(std::string name);
  // Takes ownership of obj and appends it; in a world it comes to life there.
  SceneObject& addChild(std::unique_ptr<SceneObject> obj);
  // Moves this object under another parent (null: to the world's roots),
  // keeping its world position when keepWorldPosition is set.
  void setParent(SceneObject* newParent, bool keepWorldPosition = false);
  std::size_t siblingIndex() const;

  // The first live child with this name, or null.
  SceneObject* findChild(std::string_view name) const;
  // A path of child names separated by '/', as "bg/music/toggle_on".
  SceneObject* find(std::string_view path) const;
  // The names from the root down to this object, joined by '/'.
  std::string path() const;

  // --- activation ---
  // The object's own switch, whatever its parents say.
  bool activeFlag() const { return activeFlag_; }
  // Active itself and every parent, and not destroyed.
  bool activeInTree() const;
  void setActive(bool on);

  // Marks the object and its subtree destroyed: hidden and inert at once,
  // freed at the end of the frame.
  void destroy();
  bool destroyed() const { return destroyed_; }

  // --- transform ---
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) { localPosition_ = p; }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) { localScale_ = s; }
  // Degrees about the axis facing the viewer, counter-clockwise.
  float localRotation() const { return localRotation_; }
  void setLocalRotation(float degrees) { localRotation_ = degrees; }

  Vec3 worldPosition() const;
  void setWorldPosition(Vec3 p);
  float worldRotation() const;
  // Component-wise product of the scales up the chain.
  Vec3 worldScale() const;
  Affine2 localMatrix() const;
  Affine2 worldMatrix() const;
  Vec2 localToWorld(Vec2 local) const { return worldMatrix().apply(local); }
  Vec2 worldToLocal(Vec2 world) const { return worldMatrix().inverse().apply(world); }

  // --- components ---
  template <class T, class... Args>
  T& add(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    attach(std::move(owned));
    return ref;
  }
  Component& attach(std::unique_ptr<Component> component);

  template <class T>
  T* get() const {
    for (auto& c : components_)
      if (!c->destroyed())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  // This object first, then its children depth first.
  template <class T>
  T* getInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInTree()) return nullptr;
    if (auto* t = get<T>()) return t;
    for (auto& child : children_)
      if (auto* t = child->getInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void getAllInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInTree()) return;
    for (auto& c : components_)
      if (!c->destroyed())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& child : children_) child->getAllInChildren<T>(out, includeInactive);
  }
  // This object first, then up through its parents.
  template <class T>
  T* getInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (auto* t = o->get<T>()) return t;
    return nullptr;
  }
  std::size_t componentCount() const { return components_.size(); }
  Component& component(std::size_t index) const { return *components_.at(index); }

  // A deep copy of this object with its components, field values and
  // children; references inside the subtree point into the copy. The copy is
  // outside any world until it is added somewhere.
  std::unique_ptr<SceneObject> instantiate() const;

 private:
  friend class World;
  friend class Component;

  std::unique_ptr<SceneObject> copyTree(CloneMap& map) const;
  void remapTree(const CloneMap& map);
  void enterWorld(World* world);

  std::string name_;
  SceneObject* parent_ = nullptr;
  World* world_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::shared_ptr<LifeToken> alive_ = std::make_shared<LifeToken>();
  bool activeFlag_ = true;
  bool destroyed_ = false;
  Vec3 localPosition_;
  Vec3 localScale_ = Vec3::one();
  float localRotation_ = 0;
};

template <class T>
Weak<T> CloneMap::map(const Weak<T>& w) const {
  T* mapped = map(w.get());
  if (!mapped) return {};
  if constexpr (std::is_base_of_v<SceneObject, T>) {
    return mapped->weak();
  } else {
    return mapped->template weakAs<T>();
  }
}

}  // namespace eng
