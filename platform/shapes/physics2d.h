// Point queries over the collision shapes of a world: which shape a touch
// lands on. Free functions over the world's objects; nothing is cached, so a
// shape moved, switched or destroyed this frame is seen as it is now.
#pragma once

#include <vector>

#include "platform/base/vec.h"
#include "platform/shapes/shape.h"

namespace eng {

class World;

// Only enabled shapes on objects active in the hierarchy take part.
//
// When shapes overlap at the point, the one drawn on top wins: the highest
// drawing order of the sprite renderer on the shape's object (0 for an
// object without one), and among equal orders the last in scene order
// (roots in order, each object before its children, components in the order
// they were added). Depth (z) plays no part.

// The winning shape containing the point, or null.
Shape* pointQuery(const World& world, Vec2 point);
// Every shape containing the point, the winner first, the rest ranked by the
// same rule.
std::vector<Shape*> pointQueryAll(const World& world, Vec2 point);

}  // namespace eng
