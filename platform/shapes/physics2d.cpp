/*
 * Finds the shapes under a point by walking the world's active objects and ranking the hits. Both
 * queries share the walk and the above() comparison, so pointQuery returns the shape that
 * pointQueryAll puts first.
 */
#include "platform/shapes/physics2d.h"

#include <algorithm>

#include "platform/gfx/sprite_view.h"
#include "platform/scene/world.h"

namespace eng {

namespace {

struct Hit {
  Shape* shape;
  int order;
  std::size_t sceneIndex;  // position in the walk, later is on top
};

// A disabled sprite still gives its order, since get() skips only destroyed components.
int drawingOrder(const SceneObject& obj) {
  const auto* sprite = obj.get<SpriteView>();
  return sprite ? sprite->order : 0;
}

// Depth first in scene order, pruning inactive and destroyed subtrees so no
// per-shape walk up the parents is needed.
template <class F>
void forEachLiveShape(const SceneObject& obj, F& visit) {
  if (!obj.activeFlag() || obj.destroyed()) return;
  for (std::size_t i = 0; i < obj.componentCount(); ++i) {
    auto* shape = dynamic_cast<Shape*>(&obj.component(i));
    if (shape && shape->enabled() && !shape->destroyed()) visit(*shape);
  }
  for (std::size_t i = 0; i < obj.childCount(); ++i) forEachLiveShape(obj.child(i), visit);
}

template <class F>
void forEachLiveShape(const World& world, F&& visit) {
  for (std::size_t i = 0; i < world.rootCount(); ++i) forEachLiveShape(world.root(i), visit);
}

// Each hit has its own sceneIndex, so no ties remain and the unstable std::sort still gives one
// fixed result. Order 5 at index 2 beats order 3 at index 9; with equal orders, index 9 wins.
bool above(const Hit& a, const Hit& b) { return a.order != b.order ? a.order > b.order : a.sceneIndex > b.sceneIndex; }

}  // namespace

Shape* pointQuery(const World& world, Vec2 point) {
  Hit best{nullptr, 0, 0};
  std::size_t index = 0;
  forEachLiveShape(world, [&](Shape& shape) {
    ++index;
    if (!shape.containsPoint(point)) return;
    const Hit hit{&shape, drawingOrder(shape.object()), index};
    if (!best.shape || above(hit, best)) best = hit;
  });
  return best.shape;
}

std::vector<Shape*> pointQueryAll(const World& world, Vec2 point) {
  std::vector<Hit> hits;
  std::size_t index = 0;
  forEachLiveShape(world, [&](Shape& shape) {
    ++index;
    if (shape.containsPoint(point)) hits.push_back({&shape, drawingOrder(shape.object()), index});
  });
  std::sort(hits.begin(), hits.end(), above);
  std::vector<Shape*> shapes;
  shapes.reserve(hits.size());
  for (const Hit& h : hits) shapes.push_back(h.shape);
  return shapes;
}

}  // namespace eng
