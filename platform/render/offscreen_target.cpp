/*
 * Builds a software renderer in three steps, pixel memory, surface, renderer, each resting on the
 * one before, and gives up with a log line and null at the first that fails.
 */
#include "platform/render/offscreen_target.h"

#include <SDL.h>

#include <string>

namespace eng {

std::unique_ptr<OffscreenTarget> OffscreenTarget::create(PixelSize size, Log& log) {
  if (size.width <= 0 || size.height <= 0) {
    log.error("off-screen frame needs a positive size, got " + std::to_string(size.width) + "x" +
              std::to_string(size.height));
    return nullptr;
  }
  // Rows have no padding: 640x480 gives a pitch of 2560 bytes and a block of 1228800.
  const int pitch = size.width * 4;
  std::unique_ptr<FrameMemory> memory =
      FrameMemory::map(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(size.height));
  if (!memory) {
    log.error("off-screen frame cannot be allocated: no memory for " + std::to_string(size.width) + "x" +
              std::to_string(size.height) + " pixels");
    return nullptr;
  }
  // ARGB8888 is the format SDL's software blitters have their fast paths for.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(memory->data(), size.width, size.height, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    log.error(std::string("off-screen frame cannot be allocated: ") + SDL_GetError());
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    log.error(std::string("software renderer cannot start: ") + SDL_GetError());
    // Still a raw pointer here, so it is freed by hand; the pixel memory frees itself.
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return std::unique_ptr<OffscreenTarget>(new OffscreenTarget(std::move(memory), surface, renderer, size));
}

OffscreenTarget::~OffscreenTarget() {
  // The renderer draws into the surface, so it goes first; memory_ is released after this body,
  // once nothing points into it.
  SDL_DestroyRenderer(renderer_);
  SDL_FreeSurface(surface_);
}

// SDL may batch draw calls, so the surface's pixels are complete only after this flush.
void OffscreenTarget::present() { SDL_RenderFlush(renderer_); }

}  // namespace eng
