// Where the pointer touches the board: its screen position turned into a
// point of the board's plane through the main camera, and the tile shape
// under it. Shared by the level types, which all read touches this way.
#pragma once

#include <optional>

#include "platform/base/vec.h"

namespace eng {
class Shape;
class World;
}  // namespace eng

namespace glyph {

// The board lies 10 units in front of the camera.
inline constexpr float kBoardDepth = 10.0f;

// The pointer's screen position on the board's plane, z = 0; none without a
// main camera (logged).
std::optional<eng::Vec3> boardPoint(eng::World& world, eng::Vec2 pixels);
// The collision shape containing the board point, or null.
eng::Shape* shapeAt(const eng::World& world, eng::Vec3 point);

}  // namespace glyph
