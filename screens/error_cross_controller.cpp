/*
 * Plays the cross as one tween sequence on its own object: 0.2 s growing, 0.3 s staying, then a
 * callback that hides it. Show() ends a running sequence without that callback, Finish() with it,
 * so one restarts the cross and the other hides it.
 */
#include "screens/error_cross_controller.h"

#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/tween/tweens.h"

namespace glyph {

void ErrorCrossController::Show(eng::Vec3 pos) {
  eng::SceneObject& cross = object();
  eng::Tweens& tweens = services().get<eng::Tweens>();
  // An earlier showing ends silently: its hide must not cut this one short.
  tweens.complete(cross, false);
  cross.setLocalScale({0, 0, 0});
  cross.setWorldPosition(pos);
  cross.setActive(true);
  eng::Weak<eng::SceneObject> self = cross.weak();
  tweens.sequence(cross)
      .append(tweens.scale(cross, eng::Vec3::one(), kGrowSeconds))
      .appendInterval(kStaySeconds)
      .appendCallback([self] {
        if (eng::SceneObject* o = self.get()) o->setActive(false);
      });
}

void ErrorCrossController::Finish() { services().get<eng::Tweens>().complete(object(), true); }

}  // namespace glyph
