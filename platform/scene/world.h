// The live scene: the root objects, the life cycle of their components, the
// end-of-frame removal of destroyed objects, and the services components use.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/scene_object.h"
#include "platform/scene/services.h"

namespace eng {

class World {
 public:
  World() = default;
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Services& services() { return services_; }

  // A new root object, or a child of parent.
  SceneObject& create(std::string name, SceneObject* parent = nullptr);
  // Takes ownership of obj as a root (or a child of parent) and brings its
  // components to life if it is active.
  SceneObject& adopt(std::unique_ptr<SceneObject> obj, SceneObject* parent = nullptr);

  std::size_t rootCount() const { return roots_.size(); }
  SceneObject& root(std::size_t index) const { return *roots_.at(index); }
  // The first element of the path names a root: "Canvas/finish/title".
  SceneObject* find(std::string_view path) const;
  // Visits every object of the live tree, parents before children.
  void forEachObject(const std::function<void(SceneObject&)>& f) const;

  // Roots so marked survive unloadScene.
  void keepAcrossScenes(SceneObject& root);
  bool keptAcrossScenes(const SceneObject& root) const;
  // Destroys every root not kept across scenes.
  void unloadScene();

  // One frame of component work: start what is due, then update every
  // active and enabled component. Components added during the frame start
  // on the next one.
  void update();
  // Frees what was destroyed during the frame, calling onDestroy first.
  void flushDestroyed();

  std::size_t frameCount() const { return frames_; }

 private:
  friend class SceneObject;
  friend class Component;

  void destroyTree(SceneObject& obj);
  std::unique_ptr<SceneObject> releaseRoot(SceneObject& obj);
  void activate(SceneObject& obj);    // awake + enable what became active
  void deactivate(SceneObject& obj);  // disable what became inactive
  void enableComponent(Component& c);
  void disableComponent(Component& c);

  Services services_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<const SceneObject*> kept_;
  std::vector<Component*> dying_;
  bool pendingFlush_ = false;
  std::size_t frames_ = 0;
  std::vector<Component*> frameList_;  // reused each frame
};

}  // namespace eng
