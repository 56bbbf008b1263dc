/*
 * Links a screen position to the board: first to a point through the main camera, then to the
 * shape at that point.
 */
#include "levels/board_pointer.h"

#include "platform/base/log.h"
#include "platform/input/camera.h"
#include "platform/scene/world.h"
#include "platform/shapes/physics2d.h"

namespace glyph {

std::optional<eng::Vec3> boardPoint(eng::World& world, eng::Vec2 pixels) {
  const eng::Camera* camera = eng::Camera::findMain(world);
  if (!camera) {
    // Only presses and drags ask, so this cannot flood the log.
    world.services().get<eng::Log>().error("level: no main camera to read the pointer");
    return std::nullopt;
  }
  const eng::Vec3 p = camera->screenToWorld(pixels, kBoardDepth);
  // The depth only serves the conversion; z becomes 0 so a tile moved here stays in the board's
  // plane.
  return eng::Vec3{p.x, p.y, 0};
}

eng::Shape* shapeAt(const eng::World& world, eng::Vec3 point) { return eng::pointQuery(world, point.xy()); }

}  // namespace glyph
