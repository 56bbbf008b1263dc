// The drawables of a world in painting order: by drawing order, then from
// far to near (greater z is farther from the camera), then in scene order,
// so that equal keys keep the order the scene lists them in.
#pragma once

#include <cstddef>
#include <vector>

namespace eng {

class World;
class SpriteView;
class LineStrip;
class ParticleBurst;

struct DrawItem {
  const SpriteView* sprite = nullptr;
  const LineStrip* line = nullptr;
  const ParticleBurst* particles = nullptr;
  int order = 0;
  float z = 0;
  std::size_t sceneIndex = 0;
};

// Only what is visible now: active, enabled, with something to draw.
// Reuses out's storage.
void collectDrawItems(const World& world, std::vector<DrawItem>& out);

}  // namespace eng
