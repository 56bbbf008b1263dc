/*
 * Lets a frame start from a copy of its leading drawings instead of painting them again. When
 * restore returns 0, the frame is drawn in full, runToKeep says how many leading keys have
 * settled, and keep must copy the frame once just those are drawn.
 */
#include "platform/render/still_layer.h"

#include <algorithm>
#include <cstring>

namespace eng {

namespace {

bool sameShape(const SDL_Surface& a, const SDL_Surface& b) {
  return a.w == b.w && a.h == b.h && a.format->format == b.format->format;
}

void copyPixels(const SDL_Surface& from, SDL_Surface& to) {
  const std::size_t row = static_cast<std::size_t>(from.w) * from.format->BytesPerPixel;
  // Row by row, since the two surfaces may differ in pitch.
  for (int y = 0; y < from.h; ++y)
    std::memcpy(static_cast<std::uint8_t*>(to.pixels) + static_cast<std::ptrdiff_t>(y) * to.pitch,
                static_cast<const std::uint8_t*>(from.pixels) + static_cast<std::ptrdiff_t>(y) * from.pitch, row);
}

std::size_t commonRun(std::span<const DrawKey> a, std::span<const DrawKey> b) {
  return static_cast<std::size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
}

}  // namespace

std::size_t StillLayer::restore(std::span<const DrawKey> keys, SDL_Surface& frame) {
  if (!holding()) return 0;
  if (!sameShape(*pixels_, frame) || keys.size() < kept_.size() || commonRun(keys, kept_) < kept_.size()) {
    clear();
    return 0;
  }
  copyPixels(*pixels_, frame);
  // Recorded here too, so once the copy stops matching, runToKeep compares with the frame just
  // before.
  previous_.assign(keys.begin(), keys.end());
  return kept_.size();
}

std::size_t StillLayer::runToKeep(std::span<const DrawKey> keys) {
  const std::size_t common = commonRun(keys, previous_);
  previous_.assign(keys.begin(), keys.end());
  if (common == 0) {
    streak_ = 0;
    return 0;
  }
  // The run shrinks to what has held on every frame of the streak.
  if (streak_ == 0 || common < run_) run_ = common;
  // With kSteadyFrames at 3 the second match running passes: common runs of 5, then 3, give 3.
  if (++streak_ < kSteadyFrames - 1) return 0;
  streak_ = 0;
  return run_;
}

void StillLayer::keep(std::span<const DrawKey> keys, std::size_t count, const SDL_Surface& frame) {
  if (count == 0 || count > keys.size()) return;
  if (!pixels_ || !sameShape(*pixels_, frame)) {
    pixels_.reset(
        SDL_CreateRGBSurfaceWithFormat(0, frame.w, frame.h, frame.format->BitsPerPixel, frame.format->format));
    // With pixels_ null, holding() is false whatever kept_ still lists.
    if (!pixels_) return;
  }
  copyPixels(frame, *pixels_);
  kept_.assign(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(count));
}

void StillLayer::clear() { kept_.clear(); }

}  // namespace eng
