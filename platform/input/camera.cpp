/*
 * Finds the camera a world is seen through and converts between pixels and world points. Both
 * conversions pass through coordinates that run from -1 to +1 across the view, scaled by
 * halfHeight and the screen's aspect. The overloads without a screen argument look up the world's
 * Screen service and forward to those that take one.
 */
#include "platform/input/camera.h"

#include <functional>

#include "platform/base/log.h"
#include "platform/scene/world.h"

namespace eng {

namespace {

const Screen kReferenceScreen{};

// Depth first, parents before children, skipping inactive subtrees; stops
// as soon as visit answers true.
bool visitActive(const SceneObject& obj, const std::function<bool(const SceneObject&)>& visit) {
  if (!obj.activeFlag() || obj.destroyed()) return false;
  if (visit(obj)) return true;
  for (std::size_t i = 0; i < obj.childCount(); ++i)
    if (visitActive(obj.child(i), visit)) return true;
  return false;
}

}  // namespace

Camera* Camera::findMain(const World& world) {
  Camera* firstEnabled = nullptr;
  Camera* flagged = nullptr;
  auto visit = [&](const SceneObject& obj) {
    for (std::size_t i = 0; i < obj.componentCount(); ++i) {
      auto* cam = dynamic_cast<Camera*>(&obj.component(i));
      if (!cam || cam->destroyed() || !cam->enabled()) continue;
      // Kept as the fallback while the walk goes on, since a flagged camera may still come later.
      if (!firstEnabled) firstEnabled = cam;
      if (cam->isMain) {
        flagged = cam;
        return true;
      }
    }
    return false;
  };
  for (std::size_t i = 0; i < world.rootCount() && !flagged; ++i) visitActive(world.root(i), visit);
  return flagged ? flagged : firstEnabled;
}

const Screen& Camera::screen() const {
  World* w = world();
  if (w)
    if (const Screen* s = w->services().find<Screen>()) return *s;
  if (!warnedNoScreen_) {
    // Set before the log is looked up, so a call that finds no log also uses up the one warning.
    warnedNoScreen_ = true;
    if (w)
      if (Log* log = w->services().find<Log>())
        log->warning("camera '" + object().name() + "': no screen service, using the 1080x1920 reference screen");
  }
  return kReferenceScreen;
}

float Camera::halfWidth(const Screen& s) const {
  if (s.height() <= 0) return 0;
  // With halfHeight 5 on a 1080x1920 screen this is 5 * 1080 / 1920 = 2.8125.
  return halfHeight * static_cast<float>(s.width()) / static_cast<float>(s.height());
}

Vec3 Camera::screenToWorld(Vec2 pixels, float depth) const { return screenToWorld(pixels, depth, screen()); }

Vec3 Camera::worldToScreen(Vec3 world) const { return worldToScreen(world, screen()); }

// On a 1080x1920 screen, with halfHeight 5 and the camera at (0, 0, -10), pixel (1080, 960) at
// depth 10 gives nx 1 and ny 0, hence (2.8125, 0, 0).
Vec3 Camera::screenToWorld(Vec2 pixels, float depth, const Screen& s) const {
  const Vec3 eye = object().worldPosition();
  if (s.width() <= 0 || s.height() <= 0) return {eye.x, eye.y, eye.z + depth};
  // -1 at the left or bottom edge, +1 at the right or top edge.
  const float nx = pixels.x / static_cast<float>(s.width()) * 2 - 1;
  const float ny = pixels.y / static_cast<float>(s.height()) * 2 - 1;
  return {eye.x + nx * halfWidth(s), eye.y + ny * halfHeight, eye.z + depth};
}

Vec3 Camera::worldToScreen(Vec3 world, const Screen& s) const {
  const Vec3 eye = object().worldPosition();
  const float hw = halfWidth(s);
  // Keeps the divisions below off zero; the depth needs no screen and is still returned.
  if (hw <= 0 || halfHeight <= 0) return {0, 0, world.z - eye.z};
  const float nx = (world.x - eye.x) / hw;
  const float ny = (world.y - eye.y) / halfHeight;
  return {(nx + 1) * 0.5f * static_cast<float>(s.width()), (ny + 1) * 0.5f * static_cast<float>(s.height()),
          world.z - eye.z};
}

}  // namespace eng
