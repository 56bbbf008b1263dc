// The red cross that pops up where the player made a wrong move: it grows in,
// stays a moment and hides again. One object in the level scene, hidden until
// shown; showing it again while it is up restarts it at the new place.
#pragma once

#include "platform/base/vec.h"
#include "platform/scene/component.h"

namespace glyph {

class ErrorCrossController : public eng::ComponentOf<ErrorCrossController> {
 public:
  static constexpr float kGrowSeconds = 0.2f;
  static constexpr float kStaySeconds = 0.3f;

  // pos is a world position.
  void Show(eng::Vec3 pos);
  // Ends a showing still under way at once, so the cross is hidden. For a
  // level about to stop every tween of the board, which would otherwise leave
  // the cross standing on the board.
  void Finish();
};

}  // namespace glyph
