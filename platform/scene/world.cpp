/*
 * Keeps the root objects and drives their components from awake through to onDestroy. Flags on
 * each component stop repeated callbacks: awoken_ and started_ are set once, and enabledCalled_
 * pairs each onDisable with an earlier onEnable. Destruction has two stages: destroyTree marks
 * objects and queues awoken components in dying_, then flushDestroyed calls onDestroy and frees
 * them. Call flushDestroyed after update, not from inside it, because frameList_ holds raw
 * pointers.
 */
#include "platform/scene/world.h"

#include <algorithm>
#include <cassert>

namespace eng {

World::~World() {
  // Done in the destructor body, while services_ still exists, so onDisable and onDestroy can use
  // the services.
  for (auto& root : roots_) root->destroy();
  flushDestroyed();
}

SceneObject& World::create(std::string name, SceneObject* parent) {
  return adopt(std::make_unique<SceneObject>(std::move(name)), parent);
}

SceneObject& World::adopt(std::unique_ptr<SceneObject> obj, SceneObject* parent) {
  assert(obj && !obj->parent_);
  if (parent) return parent->addChild(std::move(obj));
  SceneObject& ref = *obj;
  roots_.push_back(std::move(obj));
  ref.enterWorld(this);
  if (ref.activeInTree()) activate(ref);
  return ref;
}

SceneObject* World::find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (auto& root : roots_) {
    if (root->destroyed_ || root->name_ != first) continue;
    if (slash == std::string_view::npos) return root.get();
    // The first live root with the name decides: if the rest of the path fails below it, a later
    // root of the same name is not tried.
    return root->find(path.substr(slash + 1));
  }
  return nullptr;
}

void World::forEachObject(const std::function<void(SceneObject&)>& f) const {
  std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
    if (o.destroyed_) return;
    f(o);
    for (std::size_t i = 0; i < o.children_.size(); ++i) walk(*o.children_[i]);
  };
  for (std::size_t i = 0; i < roots_.size(); ++i) walk(*roots_[i]);
}

void World::keepAcrossScenes(SceneObject& root) {
  assert(!root.parent_ && root.world_ == this);
  if (!keptAcrossScenes(root)) kept_.push_back(&root);
}

bool World::keptAcrossScenes(const SceneObject& root) const {
  return std::find(kept_.begin(), kept_.end(), &root) != kept_.end();
}

void World::unloadScene() {
  // The size is read again each turn, so a root created by an onDisable during the loop is
  // destroyed too unless it is kept.
  for (std::size_t i = 0; i < roots_.size(); ++i)
    if (!keptAcrossScenes(*roots_[i])) roots_[i]->destroy();
}

void World::update() {
  ++frames_;
  frameList_.clear();
  std::function<void(SceneObject&)> collect = [&](SceneObject& o) {
    if (!o.activeFlag_ || o.destroyed_) return;
    for (auto& c : o.components_)
      if (c->isActiveAndEnabled()) frameList_.push_back(c.get());
    for (auto& child : o.children_) collect(*child);
  };
  for (auto& root : roots_) collect(*root);

  // Pointers stay valid through the frame: destruction only marks.
  for (Component* c : frameList_) {
    // Checked again here and after start, since a component that ran earlier, or start itself, may
    // have disabled or destroyed this one after the list was collected.
    if (!c->isActiveAndEnabled()) continue;
    if (!c->started_) {
      c->started_ = true;
      c->start();
      if (!c->isActiveAndEnabled()) continue;
    }
    c->update();
  }
}

void World::activate(SceneObject& obj) {
  if (!obj.activeInTree()) return;
  // By index: awake may add components or children.
  for (std::size_t i = 0; i < obj.components_.size(); ++i) {
    Component& c = *obj.components_[i];
    if (c.destroyed()) continue;
    if (!c.awoken_) {
      c.awoken_ = true;
      c.awake();
    }
    // awake may have switched off the component, its object or a parent, so all are tested again
    // before enabling.
    if (c.enabled_ && !c.destroyed() && obj.activeInTree()) enableComponent(c);
  }
  for (std::size_t i = 0; i < obj.children_.size(); ++i) {
    SceneObject& child = *obj.children_[i];
    if (child.activeFlag_ && !child.destroyed_) activate(child);
  }
}

void World::deactivate(SceneObject& obj) {
  for (std::size_t i = 0; i < obj.components_.size(); ++i) disableComponent(*obj.components_[i]);
  for (std::size_t i = 0; i < obj.children_.size(); ++i) {
    SceneObject& child = *obj.children_[i];
    // A child whose own flag is off was already inactive, so its subtree has nothing to disable.
    if (child.activeFlag_) deactivate(child);
  }
}

void World::enableComponent(Component& c) {
  if (c.enabledCalled_) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    c.awake();
  }
  // Set before the callback, so enabling the component again from within onEnable returns at once.
  c.enabledCalled_ = true;
  c.onEnable();
}

void World::disableComponent(Component& c) {
  if (!c.enabledCalled_) return;
  c.enabledCalled_ = false;
  c.onDisable();
}

void World::destroyTree(SceneObject& obj) {
  obj.destroyed_ = true;
  obj.alive_.reset();
  for (auto& c : obj.components_) {
    // A component destroyed on its own earlier is already queued if it awoke; skipping it keeps
    // onDestroy from running twice.
    if (c->destroyed()) continue;
    c->alive_.reset();
    if (c->awoken_) dying_.push_back(c.get());
  }
  for (auto& child : obj.children_)
    if (!child->destroyed_) destroyTree(*child);
  pendingFlush_ = true;
}

std::unique_ptr<SceneObject> World::releaseRoot(SceneObject& obj) {
  for (auto it = roots_.begin(); it != roots_.end(); ++it)
    if (it->get() == &obj) {
      auto owned = std::move(*it);
      roots_.erase(it);
      std::erase(kept_, &obj);
      return owned;
    }
  return nullptr;
}

void World::flushDestroyed() {
  // onDestroy may destroy more; repeat until the frame is clean.
  while (pendingFlush_) {
    pendingFlush_ = false;
    // Every goodbye is said before anything is freed, also by objects that
    // another component's onDestroy destroyed.
    while (!dying_.empty()) {
      // The batch is moved out because onDestroy may append to dying_, which would invalidate the
      // iterators of a loop over it. New entries form the next batch.
      auto dying = std::move(dying_);
      dying_.clear();
      for (Component* c : dying) c->onDestroy();
    }

    std::function<void(std::vector<std::unique_ptr<SceneObject>>&)> prune =
        [&](std::vector<std::unique_ptr<SceneObject>>& list) {
          for (auto& o : list)
            if (!o->destroyed_) {
              // Components destroyed on their own leave their live object.
              std::erase_if(o->components_, [](const auto& c) { return c->destroyed(); });
              prune(o->children_);
            }
          std::erase_if(list, [](const auto& o) { return o->destroyed_; });
        };
    // kept_ holds raw pointers, so destroyed roots must leave it before prune frees them.
    for (auto& root : roots_)
      if (root->destroyed_) std::erase(kept_, root.get());
    prune(roots_);
  }
}

}  // namespace eng
