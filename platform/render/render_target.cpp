#include "platform/render/render_target.h"

#include <SDL.h>

namespace eng {

RgbaImage RenderTarget::capture() const {
  const PixelSize size = pixelSize();
  RgbaImage image(size.width, size.height);
  if (image.empty()) return image;
  // RGBA32 is R, G, B, A in memory on every machine, as Rgba8 is laid out.
  if (SDL_RenderReadPixels(sdlRenderer(), nullptr, SDL_PIXELFORMAT_RGBA32, image.data(),
                           size.width * static_cast<int>(sizeof(Rgba8))) != 0)
    return {};
  return image;
}

}  // namespace eng
