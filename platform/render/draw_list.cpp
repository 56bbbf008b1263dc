/*
 * Walks the scene once, adding an item for each visible sprite, line or burst, and then sorts the
 * items for painting. Each item has just one of its three pointers set, which tells its kind.
 */
#include "platform/render/draw_list.h"

#include <algorithm>

#include "platform/gfx/line_strip.h"
#include "platform/gfx/particle_burst.h"
#include "platform/gfx/sprite_view.h"
#include "platform/scene/world.h"

namespace eng {

void collectDrawItems(const World& world, std::vector<DrawItem>& out) {
  out.clear();
  std::size_t index = 0;
  world.forEachObject([&](SceneObject& obj) {
    if (!obj.activeInTree()) return;
    for (std::size_t i = 0; i < obj.componentCount(); ++i) {
      const Component& c = obj.component(i);
      if (const auto* sprite = dynamic_cast<const SpriteView*>(&c)) {
        if (sprite->visible()) out.push_back({sprite, nullptr, nullptr, sprite->order, obj.worldPosition().z, index++});
      } else if (const auto* line = dynamic_cast<const LineStrip*>(&c)) {
        if (!line->visible()) continue;
        // A line has no single depth, so the mean of its points' z stands for it: 1, 2 and 6 give
        // 3.
        float z = 0;
        for (const Vec3& p : line->points) z += p.z;
        out.push_back({nullptr, line, nullptr, line->order, z / static_cast<float>(line->points.size()), index++});
      } else if (const auto* burst = dynamic_cast<const ParticleBurst*>(&c)) {
        if (burst->visible()) out.push_back({nullptr, nullptr, burst, burst->order, obj.worldPosition().z, index++});
      }
    }
  });
  // With (order, z) pairs, (1, 9), (0, 2) and (0, 5) are painted as (0, 5), (0, 2), (1, 9): depth
  // counts only within one order.
  std::stable_sort(out.begin(), out.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;
    return a.sceneIndex < b.sceneIndex;
  });
}

}  // namespace eng
