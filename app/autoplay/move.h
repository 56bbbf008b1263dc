// What the player does next on the board: a tap at one point or a drag along
// a path, in world points of the board's plane. The planners decide moves
// from what the board shows; the gesture turns a move into pointer events.
#pragma once

#include <vector>

#include "platform/base/vec.h"

namespace glyph::autoplay {

struct Move {
  enum class Kind { Tap, Drag };

  Kind kind = Kind::Tap;
  // A tap has one point; a drag presses at the first, passes every point in
  // order and releases at the last.
  std::vector<eng::Vec2> path;

  static Move tap(eng::Vec2 at) { return {Kind::Tap, {at}}; }
  static Move drag(std::vector<eng::Vec2> path) { return {Kind::Drag, std::move(path)}; }

  friend bool operator==(const Move&, const Move&) = default;
};

}  // namespace glyph::autoplay
