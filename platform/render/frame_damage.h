// What changed between two frames drawn into the same pixels: the renderer
// describes every drawing of a frame (where it may touch pixels, and a key
// of words that decides how), and is told the regions to paint again so
// that the frame comes out as if drawn in full. A frame in which nothing
// moved has no region at all and costs only its description.
//
// The drawings of the two frames are matched in painting order; a drawing
// without its equal in the other frame, or whose order changed, damages
// where it lies in either. A drawing that can only be painted whole (SDL
// draws it, and clipping it could shift its pixels) that reaches into a
// damaged region widens the region to all of it. The regions handed out
// never overlap, so nothing is blended twice.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/render/render_target.h"

namespace eng {

class FrameDamage {
 public:
  // Past this many regions the nearest are joined: each costs a walk
  // through the frame's drawings.
  static constexpr std::size_t kMostRegions = 8;
  // Damage over this share of the frame is painted as one frame.
  static constexpr double kWholeFrameShare = 0.6;

  // Starts describing a frame of this size.
  void begin(PixelSize size);
  // One drawing, in painting order. An opaque one covers all of its bounds
  // with pixels of its own: what lies under it there need not be painted.
  void add(const SDL_Rect& bounds, bool wholeOnly, std::span<const std::uint32_t> key, bool opaque = false);
  // The regions to paint again, each within the frame, none overlapping;
  // empty when nothing changed. With `all`, or a frame of another size
  // than the last, the whole frame.
  std::span<const SDL_Rect> finish(bool all);
  // After finish: the first drawing (by its place in painting order) that
  // shows in the region, the last opaque one covering all of it.
  std::size_t firstShown(std::size_t region) const { return region < firstShown_.size() ? firstShown_[region] : 0; }

 private:
  struct Drawing {
    SDL_Rect bounds{};
    bool wholeOnly = false;
    bool opaque = false;
    std::uint64_t hash = 0;
    std::uint32_t keyAt = 0;
    std::uint32_t keySize = 0;
  };
  struct Frame {
    PixelSize size;
    std::vector<Drawing> drawings;
    std::vector<std::uint32_t> keys;
    std::span<const std::uint32_t> key(const Drawing& d) const { return {keys.data() + d.keyAt, d.keySize}; }
  };

  void damage(const SDL_Rect& r);
  // Joins overlapping regions (and the nearest, past the most) until none
  // overlap.
  void settle();
  bool widenForWholeDrawings();

  Frame previous_, current_;
  bool havePrevious_ = false;
  std::vector<SDL_Rect> regions_;
  std::vector<std::size_t> firstShown_;
  std::vector<std::pair<std::uint64_t, std::uint32_t>> byHash_;  // the previous frame's, sorted
  std::vector<bool> matched_;
};

}  // namespace eng
