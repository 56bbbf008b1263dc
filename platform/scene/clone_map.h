// The correspondence between a template's objects and components and those of
// its copy, so that references inside a template point into the copy.
#pragma once

#include <unordered_map>

#include "platform/scene/weak.h"

namespace eng {

class SceneObject;
class Component;

class CloneMap {
 public:
  void add(const SceneObject* from, SceneObject* to) { objects_[from] = to; }
  void add(const Component* from, Component* to) { components_[from] = to; }

  // A reference into the template answers its copy; any other reference is
  // kept as it is (it points outside the template).
  SceneObject* map(SceneObject* p) const {
    auto it = objects_.find(p);
    return it == objects_.end() ? p : it->second;
  }
  template <class T>
  T* map(T* p) const {
    if constexpr (std::is_base_of_v<SceneObject, T>) {
      return static_cast<T*>(map(static_cast<SceneObject*>(p)));
    } else {
      auto it = components_.find(p);
      return it == components_.end() ? p : dynamic_cast<T*>(it->second);
    }
  }
  template <class T>
  Weak<T> map(const Weak<T>& w) const;  // defined in scene_object.h, which knows how to make Weaks

 private:
  std::unordered_map<const SceneObject*, SceneObject*> objects_;
  std::unordered_map<const Component*, Component*> components_;
};

}  // namespace eng
