// A raw pointer event as the window (mouse or touch) or a script reports it,
// already in engine screen space.
#pragma once

#include "platform/base/vec.h"

namespace eng {

struct PointerEvent {
  enum class Kind { Down, Move, Up };

  Kind kind = Kind::Move;
  Vec2 position;  // pixels, origin bottom-left, y up (see PointerState)

  friend constexpr bool operator==(const PointerEvent&, const PointerEvent&) = default;
};

}  // namespace eng
