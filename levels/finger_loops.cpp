#include "levels/finger_loops.h"

#include "platform/scene/scene_object.h"
#include "platform/tween/tweens.h"

namespace glyph {
namespace {

// A loop killed half-way leaves the finger pressed; each round starts it at
// its rest size so the next demonstration, of whatever kind, looks right.
void placeAtRest(eng::SceneObject& finger, eng::Vec3 at) {
  finger.setLocalScale(eng::Vec3::one());
  finger.setWorldPosition(at);
  finger.setActive(true);
}

void moveRound(eng::Tweens& tweens, eng::SceneObject& finger, eng::Vec3 startPos, eng::Vec3 endPos) {
  placeAtRest(finger, startPos);
  // The sequence is bound to the finger: destroying it ends the loop, and a
  // dead finger is never touched by the restart.
  eng::Weak<eng::SceneObject> self = finger.weak();
  eng::Tweens* manager = &tweens;
  tweens.sequence(finger)
      .appendInterval(FingerTiming::kPause)
      .append(tweens.move(finger, endPos, FingerTiming::kMoveSeconds))
      .appendInterval(FingerTiming::kPause)
      .onComplete([manager, self, startPos, endPos] {
        if (eng::SceneObject* f = self.get()) moveRound(*manager, *f, startPos, endPos);
      });
}

void tapRound(eng::Tweens& tweens, eng::SceneObject& finger, eng::Vec3 clickP) {
  placeAtRest(finger, clickP);
  eng::Weak<eng::SceneObject> self = finger.weak();
  eng::Tweens* manager = &tweens;
  const float pressed = FingerTiming::kPressedScale;
  tweens.sequence(finger)
      .appendInterval(FingerTiming::kPause)
      .append(tweens.scale(finger, {pressed, pressed, pressed}, FingerTiming::kPressSeconds))
      .append(tweens.scale(finger, eng::Vec3::one(), FingerTiming::kPressSeconds))
      .onComplete([manager, self, clickP] {
        if (eng::SceneObject* f = self.get()) tapRound(*manager, *f, clickP);
      });
}

}  // namespace

void fingerMoveLoop(eng::Tweens& tweens, eng::SceneObject& finger, eng::Vec3 startPos, eng::Vec3 endPos) {
  tweens.kill(finger);
  moveRound(tweens, finger, startPos, endPos);
}

void fingerTapLoop(eng::Tweens& tweens, eng::SceneObject& finger, eng::Vec3 clickP) {
  tweens.kill(finger);
  tapRound(tweens, finger, clickP);
}

}  // namespace glyph
