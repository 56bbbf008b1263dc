/*
 * Builds, moves, searches and copies the object tree, and tells the world when components must
 * wake, enable or disable. An object owns its children and components through unique_ptr, while
 * parent_ is a plain back pointer. Changes of switch or parent compare activeInTree() before and
 * after, and call the world only when the result differs. Outside a world just the state is
 * recorded; waking and enabling follow once an active object is added to one. Destruction inside a
 * world only marks and queues, and World::flushDestroyed frees the memory later.
 */
#include "platform/scene/scene_object.h"

#include <cassert>

#include "platform/scene/world.h"

namespace eng {

World* Component::world() const { return owner_ ? owner_->world_ : nullptr; }

Services& Component::services() const {
  assert(world() && "services are only reachable in a world");
  return world()->services();
}

// The flag is recorded even when no callback can run, outside a world or under an inactive object;
// World::activate reads it when the object comes to life.
void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  World* w = world();
  if (!w || !owner_->activeInTree()) return;
  if (on)
    w->enableComponent(*this);
  else
    w->disableComponent(*this);
}

void Component::destroy() {
  if (destroyed()) return;
  World* w = world();
  // onDisable runs before the token is reset, so Weak references to this component still resolve
  // inside it.
  if (w && enabledCalled_) w->disableComponent(*this);
  alive_.reset();
  if (w && awoken_) {
    w->dying_.push_back(this);
    w->pendingFlush_ = true;
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && alive_ && owner_ && owner_->world_ && awoken_ && owner_->activeInTree();
}

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

SceneObject& SceneObject::createChild(std::string name) {
  return addChild(std::make_unique<SceneObject>(std::move(name)));
}

SceneObject& SceneObject::addChild(std::unique_ptr<SceneObject> obj) {
  assert(obj && !obj->parent_);
  SceneObject& ref = *obj;
  ref.parent_ = this;
  children_.push_back(std::move(obj));
  // The object is linked to its parent before it enters the world, so awake can already search
  // upwards and among siblings.
  if (world_) {
    ref.enterWorld(world_);
    if (ref.activeInTree()) world_->activate(ref);
  }
  return ref;
}

void SceneObject::enterWorld(World* world) {
  world_ = world;
  for (auto& child : children_) child->enterWorld(world);
}

void SceneObject::setParent(SceneObject* newParent, bool keepWorldPosition) {
  if (newParent == parent_) return;
  assert(world_ || parent_);  // a detached root is owned by its creator
  const Vec3 worldPos = worldPosition();
  const bool wasActive = activeInTree();

  std::unique_ptr<SceneObject> self;
  if (parent_) {
    auto& siblings = parent_->children_;
    for (auto it = siblings.begin(); it != siblings.end(); ++it)
      if (it->get() == this) {
        self = std::move(*it);
        siblings.erase(it);
        break;
      }
  } else {
    // releaseRoot also drops the kept-across-scenes mark, and moving back to the roots later does
    // not restore it.
    self = world_->releaseRoot(*this);
  }
  parent_ = nullptr;
  World* w = world_;
  if (newParent) {
    self->parent_ = newParent;
    newParent->children_.push_back(std::move(self));
    if (newParent->world_ && newParent->world_ != world_) enterWorld(newParent->world_);
  } else {
    w->roots_.push_back(std::move(self));
  }
  // Only the local position is recomputed; local rotation and scale stay as they are and combine
  // with the new parent's. Under an unrotated parent at (10, 0) with scale 2, a world position of
  // (14, 0) becomes local (2, 0).
  if (keepWorldPosition) setWorldPosition(worldPos);

  const bool nowActive = activeInTree();
  if (world_ && wasActive != nowActive) {
    if (nowActive)
      world_->activate(*this);
    else
      world_->deactivate(*this);
  }
}

std::size_t SceneObject::siblingIndex() const {
  if (parent_) {
    for (std::size_t i = 0; i < parent_->children_.size(); ++i)
      if (parent_->children_[i].get() == this) return i;
  } else if (world_) {
    for (std::size_t i = 0; i < world_->roots_.size(); ++i)
      if (world_->roots_[i].get() == this) return i;
  }
  return 0;
}

SceneObject* SceneObject::findChild(std::string_view name) const {
  for (auto& child : children_)
    if (!child->destroyed_ && child->name_ == name) return child.get();
  return nullptr;
}

// Takes one name per turn: "bg/music" gives "bg" and leaves "music", which the next turn consumes
// whole. Empty parts are skipped, so "bg//music" finds the same object, and an empty path returns
// this object.
SceneObject* SceneObject::find(std::string_view path) const {
  const SceneObject* at = this;
  while (at && !path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (!part.empty()) at = at->findChild(part);
  }
  return const_cast<SceneObject*>(at);
}

std::string SceneObject::path() const {
  std::string result = name_;
  for (const SceneObject* p = parent_; p; p = p->parent_) result = p->name_ + "/" + result;
  return result;
}

bool SceneObject::activeInTree() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (!o->activeFlag_ || o->destroyed_) return false;
  return true;
}

void SceneObject::setActive(bool on) {
  if (activeFlag_ == on) return;
  const bool wasActive = activeInTree();
  activeFlag_ = on;
  const bool nowActive = activeInTree();
  if (!world_ || wasActive == nowActive) return;
  if (nowActive)
    world_->activate(*this);
  else
    world_->deactivate(*this);
}

void SceneObject::destroy() {
  if (destroyed_) return;
  if (world_) {
    // Deactivation comes first because destroyTree resets the tokens, after which onDisable could
    // no longer reach these objects through Weak.
    if (activeInTree()) world_->deactivate(*this);
    world_->destroyTree(*this);
  } else {
    destroyed_ = true;
    alive_.reset();
  }
}

Vec3 SceneObject::worldPosition() const {
  if (!parent_) return localPosition_;
  const Vec2 xy = parent_->worldMatrix().apply(localPosition_.xy());
  // z is summed up the chain without scaling: a parent at z 5 and a local z of 2 give 7, whatever
  // the parent's scale.
  return {xy.x, xy.y, parent_->worldPosition().z + localPosition_.z};
}

void SceneObject::setWorldPosition(Vec3 p) {
  if (!parent_) {
    localPosition_ = p;
    return;
  }
  const Vec2 xy = parent_->worldMatrix().inverse().apply(p.xy());
  localPosition_ = {xy.x, xy.y, p.z - parent_->worldPosition().z};
}

float SceneObject::worldRotation() const {
  float r = 0;
  for (const SceneObject* o = this; o; o = o->parent_) r += o->localRotation_;
  return r;
}

Vec3 SceneObject::worldScale() const {
  Vec3 s = Vec3::one();
  for (const SceneObject* o = this; o; o = o->parent_) s = scaled(s, o->localScale_);
  return s;
}

Affine2 SceneObject::localMatrix() const {
  return Affine2::compose(localPosition_.xy(), localRotation_, localScale_.xy());
}

Affine2 SceneObject::worldMatrix() const { return parent_ ? parent_->worldMatrix() * localMatrix() : localMatrix(); }

Component& SceneObject::attach(std::unique_ptr<Component> component) {
  assert(component && !component->owner_);
  Component& ref = *component;
  ref.owner_ = this;
  components_.push_back(std::move(component));
  if (world_ && activeInTree()) {
    // Set before awake, so an enableComponent call made from inside awake does not wake the
    // component again. enabled_ is read afterwards because awake may switch the component off or
    // destroy it. On an inactive object all this waits for World::activate.
    ref.awoken_ = true;
    ref.awake();
    if (ref.enabled_ && !ref.destroyed()) world_->enableComponent(ref);
  }
  return ref;
}

std::unique_ptr<SceneObject> SceneObject::instantiate() const {
  // Two passes are needed because a reference may point to a part of the tree that is copied
  // later. copyTree first records each original with its copy, then remapTree rewrites the
  // references from the complete map.
  CloneMap map;
  auto copy = copyTree(map);
  copy->remapTree(map);
  return copy;
}

std::unique_ptr<SceneObject> SceneObject::copyTree(CloneMap& map) const {
  auto copy = std::make_unique<SceneObject>(name_);
  map.add(this, copy.get());
  copy->activeFlag_ = activeFlag_;
  copy->localPosition_ = localPosition_;
  copy->localScale_ = localScale_;
  copy->localRotation_ = localRotation_;
  for (auto& c : components_) {
    if (c->destroyed()) continue;
    auto cc = c->clone();
    cc->owner_ = copy.get();
    map.add(c.get(), cc.get());
    copy->components_.push_back(std::move(cc));
  }
  for (auto& child : children_) {
    if (child->destroyed_) continue;
    auto cc = child->copyTree(map);
    cc->parent_ = copy.get();
    copy->children_.push_back(std::move(cc));
  }
  return copy;
}

void SceneObject::remapTree(const CloneMap& map) {
  for (auto& c : components_) c->remapReferences(map);
  for (auto& child : children_) child->remapTree(map);
}

}  // namespace eng
