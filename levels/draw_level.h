// The tap level: the level object's children are the parts of one picture.
// The first part is drawn from the start; every other part is hidden but
// keeps a tap region along its own outline. Tapping a hidden part's region
// reveals it with a small bounce; the level is solved (as a special level)
// once every part is drawn. A tap elsewhere does nothing: there is no wrong
// move here.
#pragma once

#include "core/level.h"
#include "platform/base/vec.h"

namespace eng {
class SceneObject;
class Shape;
}  // namespace eng

namespace glyph {

class DrawLevel : public eng::ComponentOf<DrawLevel, Level> {
 public:
  static constexpr float kBounce = 0.05f;
  static constexpr float kBounceSeconds = 0.2f;
  static constexpr int kBounceOscillations = 2;
  static constexpr float kBounceElasticity = 1.0f;

  void Init(eng::SceneObject* fields, eng::LineStrip* linePref, eng::SceneObject* finger) override;
  void CheckInput() override;
  void OnHintVideoClose(bool result) override;
  void DoTutor() override;
  BoardView board() const override;

  // Whether every part is drawn.
  bool checkSuccess() const;
  // The finger taps on the next hidden part, in child order.
  void HintLogic();
  void FingerAni(eng::Vec3 clickP);

  // A part is found exactly when its sprite is drawn; nothing else of the
  // level's state is kept.
  static bool isDrawn(const eng::SceneObject& part);
  // Where the hint taps for a hidden part: the middle of its tap region.
  static eng::Vec3 tapPoint(const eng::SceneObject& part);

 private:
  void reveal(eng::SceneObject& part);
  // The part of this picture the shape belongs to, or null.
  eng::SceneObject* partOf(const eng::Shape& shape) const;
};

}  // namespace glyph
