#include "platform/resources/engine_components.h"

#include "platform/gfx/line_renderer.h"
#include "platform/gfx/sprite_renderer.h"

namespace eng {

void registerEngineComponents(ComponentRegistry& registry) {
  registry.component<SpriteRenderer>("SpriteRenderer")
      .field("sprite", &SpriteRenderer::sprite)
      .field("color", &SpriteRenderer::color)
      .field("order", &SpriteRenderer::order)
      .field("silhouette", &SpriteRenderer::silhouette);
  registry.component<LineRenderer>("LineRenderer")
      .field("points", &LineRenderer::points)
      .field("width", &LineRenderer::width)
      .field("startColor", &LineRenderer::startColor)
      .field("endColor", &LineRenderer::endColor)
      .field("order", &LineRenderer::order);
}

}  // namespace eng
