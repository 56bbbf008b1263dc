// The bottom of a software frame kept from one frame to the next: the
// backdrop and the first drawings in painting order, for as long as they
// stay where and as they are. A backdrop with soft glows over it is most
// of a frame's pixels and rarely changes; copying it back costs a fraction
// of painting it again.
//
// Every frame the renderer describes the backdrop and each of its leading
// drawings by a key. A run of leading keys that has held for a few frames
// is kept: the frame is copied aside right after the run is drawn. Later
// frames that begin with the same keys start from the copy and draw only
// what follows; a frame that differs anywhere in the run draws everything
// and forgets the copy.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/render/sdl_surface.h"

namespace eng {

// How one drawing is made: which picture (0 for none), where, turned and
// tinted how; equal keys draw equal pixels.
struct DrawKey {
  std::uint64_t picture = 0;
  std::array<float, 12> placement{};
  std::uint32_t tint = 0;

  friend bool operator==(const DrawKey&, const DrawKey&) = default;
};

class StillLayer {
 public:
  // Frames a run must hold before it is kept.
  static constexpr int kSteadyFrames = 3;

  // How many of this frame's leading drawings (keys[0] is the backdrop's)
  // the kept copy already holds: 0 when there is no copy for them, else
  // the copy is put into the frame and drawing goes on after them.
  std::size_t restore(std::span<const DrawKey> keys, SDL_Surface& frame);
  // After a frame drawn in full from `keys`: how many of its leading keys
  // to keep, once drawn (0: none this frame).
  std::size_t runToKeep(std::span<const DrawKey> keys);
  // Copies the frame aside as the picture of the first `count` keys.
  void keep(std::span<const DrawKey> keys, std::size_t count, const SDL_Surface& frame);
  // Forgets the copy (its memory is kept for the next one).
  void clear();

  bool holding() const { return pixels_ != nullptr && !kept_.empty(); }

 private:
  SurfacePtr pixels_;
  std::vector<DrawKey> kept_;
  std::vector<DrawKey> previous_;
  std::size_t run_ = 0;  // leading keys that have held on every frame of the streak
  int streak_ = 0;
};

}  // namespace eng
