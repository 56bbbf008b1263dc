// A move played with a finger: the pointer events of a press, the moves of
// a drag and the release, one per frame, in screen pixels. A finger moves at
// a steady speed, so a long drag takes more frames than a short one.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "app/autoplay/move.h"
#include "platform/input/pointer_event.h"

namespace glyph::autoplay {

struct GesturePace {
  float dragStep = 0.35f;    // world units a drag moves per frame
  int minSegmentFrames = 4;  // even a short stretch of a drag takes this many frames
  int holdFrames = 1;        // the finger rests after the press and before the release
};

class Gesture {
 public:
  // Board point to screen pixel, through the main camera.
  using ToScreen = std::function<eng::Vec2(eng::Vec2 world)>;

  Gesture() = default;
  Gesture(const Move& move, const ToScreen& toScreen, GesturePace pace = {});

  bool done() const { return next_ >= events_.size(); }
  // The event of this frame; only while not done.
  const eng::PointerEvent& next() { return events_[next_++]; }
  // The share of the events already delivered, 0 to 1.
  float progress() const;
  const std::vector<eng::PointerEvent>& events() const { return events_; }

 private:
  std::vector<eng::PointerEvent> events_;
  std::size_t next_ = 0;
};

}  // namespace glyph::autoplay
