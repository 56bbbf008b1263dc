// A scripted pointer: presses, moves and releases due at given frames or
// times, in screen pixels or world units. Tests, replays and the autoplay
// player feed it to Input in place of a finger.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/vec.h"
#include "platform/input/pointer_event.h"

namespace eng {

// Steps read as a sentence and are delivered in the order written; a step
// whose trigger has not come yet holds back those after it.
//
//   PointerScript s;
//   s.atFrame(2).down({540, 960}).atFrame(5).move({700, 960}).up({700, 960});
//   s.atTime(1.5).down({0, 2}, PointerScript::Space::World);
//
// A step's trigger is the last atFrame/atTime before it (frame 0 at first).
// Frames count Input::beginFrame calls from the first one after Input::play
// (that one is frame 0); times are seconds from that same frame.
//
// The text form holds one step per line, blank lines and '#' comments
// allowed:
//
//   <time-seconds> down|move|up <x> <y> [screen|world]
//
// Times must not decrease; the space defaults to screen. Key steps
// ("<time> key <key>", see KeyScript) are passed over.
class PointerScript {
 public:
  enum class Space { Screen, World };
  struct Trigger {
    enum class Unit { Frame, Seconds };
    Unit unit = Unit::Frame;
    double value = 0;  // a frame number or seconds
    friend bool operator==(const Trigger&, const Trigger&) = default;
  };
  struct Step {
    Trigger when;
    PointerEvent::Kind kind = PointerEvent::Kind::Move;
    Vec2 position;
    Space space = Space::Screen;
    friend bool operator==(const Step&, const Step&) = default;
  };

  PointerScript& atFrame(long frame);
  PointerScript& atTime(double seconds);
  PointerScript& down(Vec2 position, Space space = Space::Screen) {
    return add(PointerEvent::Kind::Down, position, space);
  }
  PointerScript& move(Vec2 position, Space space = Space::Screen) {
    return add(PointerEvent::Kind::Move, position, space);
  }
  PointerScript& up(Vec2 position, Space space = Space::Screen) { return add(PointerEvent::Kind::Up, position, space); }
  // A press and release at one place, both due at the current trigger.
  PointerScript& tap(Vec2 position, Space space = Space::Screen) { return down(position, space).up(position, space); }

  const std::vector<Step>& steps() const { return steps_; }
  bool empty() const { return steps_.empty(); }

  // Reads the text form. On the first bad line it answers nothing and sets
  // error to "<sourceName>:<line>: <what is wrong>".
  static std::optional<PointerScript> parse(std::string_view text, std::string_view sourceName, std::string& error);

 private:
  PointerScript& add(PointerEvent::Kind kind, Vec2 position, Space space);

  Trigger current_;
  std::vector<Step> steps_;
};

}  // namespace eng
