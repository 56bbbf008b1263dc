// The orthographic camera the board is seen through: where it looks, how much
// of the world fits on the screen, and the conversion between screen pixels
// and world points.
#pragma once

#include "platform/base/color.h"
#include "platform/base/vec.h"
#include "platform/input/screen.h"
#include "platform/scene/component.h"

namespace eng {

class World;

// The camera looks along +z: an object is in front of it when its z is
// greater than the camera's, and "depth d" is the plane z = camera z + d. The
// game's camera sits at z = -10, so depth 10 is the board's plane z = 0.
//
// The camera's position is its object's world position; the object's
// rotation and scale do not affect the view. The view is centred on the
// camera and spans 2 * halfHeight world units vertically, and as much
// horizontally as the screen's aspect gives.
class Camera : public ComponentOf<Camera> {
 public:
  float halfHeight = 5;  // half the visible height, world units
  // Marks the camera findMain prefers; see there.
  bool isMain = false;
  // What the renderer clears the screen to before drawing this view.
  Color background = Color::black();

  // The main camera of a world: the first active and enabled camera in scene
  // order (roots in order, parents before children) whose isMain is set;
  // failing that, the first active and enabled camera. Null when the world
  // has none.
  static Camera* findMain(const World& world);

  // Uses the Screen service of the camera's world. Without one (a camera
  // outside a world, a test that provides none) the reference screen is used
  // and the camera says so once on the log, if the world has one.
  Vec3 screenToWorld(Vec2 pixels, float depth) const;
  // x and y in pixels; z is the point's depth in front of the camera, so
  // screenToWorld(p.xy(), p.z) gives the point back.
  Vec3 worldToScreen(Vec3 world) const;

  // The same conversions against an explicit screen. An empty screen maps
  // every pixel to the camera's centre and every world point to pixel (0, 0).
  Vec3 screenToWorld(Vec2 pixels, float depth, const Screen& screen) const;
  Vec3 worldToScreen(Vec3 world, const Screen& screen) const;

  // Half the visible width in world units for this screen.
  float halfWidth(const Screen& screen) const;

 private:
  const Screen& screen() const;

  mutable bool warnedNoScreen_ = false;
};

}  // namespace eng
