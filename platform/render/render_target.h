// Where frames are drawn: a window on screen or a picture in memory. The
// renderer draws through the target's SDL renderer and never asks which.
#pragma once

#include "platform/render/rgba_image.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace eng {

struct PixelSize {
  int width = 0;
  int height = 0;
  friend constexpr bool operator==(PixelSize, PixelSize) = default;
};

class RenderTarget {
 public:
  virtual ~RenderTarget() = default;
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  virtual SDL_Renderer* sdlRenderer() const = 0;
  // The drawable size in pixels (on a high-density display more than the
  // window's size in screen points).
  virtual PixelSize pixelSize() const = 0;
  // Shows the finished frame; waits for the display's refresh when the
  // target paces itself that way.
  virtual void present() = 0;
  // The frame's pixels when the target is drawn in memory by the software
  // renderer (pictures may then be blitted onto it directly); else null.
  virtual SDL_Surface* softwareSurface() const { return nullptr; }

  // The last drawn frame as pixels; empty when it cannot be read back.
  RgbaImage capture() const;

 protected:
  RenderTarget() = default;
};

}  // namespace eng
