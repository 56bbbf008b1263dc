// A frame in memory drawn by SDL's software renderer: no window, no display
// and no GPU needed, the same pixels on every machine. Used headless, for
// screenshots and by the tests.
#pragma once

#include <memory>

#include "platform/base/log.h"
#include "platform/render/frame_memory.h"
#include "platform/render/render_target.h"

struct SDL_Surface;

namespace eng {

class OffscreenTarget final : public RenderTarget {
 public:
  // Null, with a log line, when the size is empty or SDL refuses.
  static std::unique_ptr<OffscreenTarget> create(PixelSize size, Log& log);
  ~OffscreenTarget() override;

  SDL_Renderer* sdlRenderer() const override { return renderer_; }
  PixelSize pixelSize() const override { return size_; }
  // Finishes the queued drawing; nothing is shown anywhere.
  void present() override;
  SDL_Surface* softwareSurface() const override { return surface_; }

 private:
  OffscreenTarget(std::unique_ptr<FrameMemory> memory, SDL_Surface* surface, SDL_Renderer* renderer, PixelSize size)
      : memory_(std::move(memory)), surface_(surface), renderer_(renderer), size_(size) {}

  std::unique_ptr<FrameMemory> memory_;  // the surface's pixels; outlives it
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
  PixelSize size_;
};

}  // namespace eng
