// The tutorial finger's two demonstrations, shared by every level type that
// teaches with the finger: the move loop (from a tile to where it belongs)
// and the tap loop (press here). Both repeat until something kills every
// tween and hides the finger, which the level base does when the player
// starts a move; they keep no handle of their own.
#pragma once

#include "platform/base/vec.h"

namespace eng {
class SceneObject;
class Tweens;
}  // namespace eng

namespace glyph {

struct FingerTiming {
  static constexpr float kPause = 0.2f;         // before and after the move, before the press
  static constexpr float kMoveSeconds = 1.0f;   // start to end
  static constexpr float kPressSeconds = 0.3f;  // down, and again up
  static constexpr float kPressedScale = 0.7f;
};

// Both end whatever the finger was demonstrating first: one demonstration
// at a time, or two loops would fight over it.
//
// Shows the finger at startPos; then again and again: a pause, the move to
// endPos, a pause, and back to startPos.
void fingerMoveLoop(eng::Tweens& tweens, eng::SceneObject& finger, eng::Vec3 startPos, eng::Vec3 endPos);
// Shows the finger at clickP; then again and again: a pause, a press (the
// finger shrinks to 0.7) and a release (back to 1).
void fingerTapLoop(eng::Tweens& tweens, eng::SceneObject& finger, eng::Vec3 clickP);

}  // namespace glyph
