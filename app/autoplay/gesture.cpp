#include "app/autoplay/gesture.h"

#include <algorithm>
#include <cmath>

namespace glyph::autoplay {

Gesture::Gesture(const Move& move, const ToScreen& toScreen, GesturePace pace) {
  if (move.path.empty()) return;
  using Kind = eng::PointerEvent::Kind;
  auto at = [&](Kind kind, eng::Vec2 world) { events_.push_back({kind, toScreen(world)}); };
  auto hold = [&](eng::Vec2 world) {
    for (int i = 0; i < pace.holdFrames; ++i) at(Kind::Move, world);
  };

  const eng::Vec2 start = move.path.front();
  at(Kind::Down, start);
  hold(start);
  if (move.kind == Move::Kind::Drag)
    for (std::size_t i = 1; i < move.path.size(); ++i) {
      const eng::Vec2 from = move.path[i - 1];
      const eng::Vec2 to = move.path[i];
      const int frames = std::max(
          pace.minSegmentFrames, static_cast<int>(std::ceil(eng::distance(from, to) / std::max(pace.dragStep, 1e-3f))));
      for (int f = 1; f <= frames; ++f) {
        const float t = static_cast<float>(f) / static_cast<float>(frames);
        at(Kind::Move, from + (to - from) * t);
      }
    }
  // A tap lifts right after its rest; a drag rests again at its end, so the
  // level sees the finger stop before it lets go.
  const eng::Vec2 end = move.kind == Move::Kind::Drag ? move.path.back() : start;
  if (move.kind == Move::Kind::Drag) hold(end);
  at(Kind::Up, end);
}

float Gesture::progress() const {
  return events_.empty() ? 1.0f : static_cast<float>(next_) / static_cast<float>(events_.size());
}

}  // namespace glyph::autoplay
