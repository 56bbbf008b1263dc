#include "platform/render/render_target.h"

#include <SDL.h>

#include <optional>

#include "platform/render/sdl_surface.h"

namespace eng {

RgbaImage RenderTarget::capture() const {
  const PixelSize size = pixelSize();
  if (size.width <= 0 || size.height <= 0) return RgbaImage(size.width, size.height);
  SDL_Surface* frame = softwareSurface();
  if (frame && frame->format->format == SDL_PIXELFORMAT_ARGB8888 && frame->w == size.width && frame->h == size.height) {
    // Straight from the frame's pixels: SDL's general conversion costs a
    // screenshot several times as much.
    SDL_RenderFlush(sdlRenderer());
    if (std::optional<RgbaImage> pixels = imageFromSurface(*frame)) return std::move(*pixels);
  }
  // RGBA32 is R, G, B, A in memory on every machine, as Rgba8 is laid out.
  RgbaImage image(size.width, size.height);
  if (SDL_RenderReadPixels(sdlRenderer(), nullptr, SDL_PIXELFORMAT_RGBA32, image.data(),
                           size.width * static_cast<int>(sizeof(Rgba8))) != 0)
    return {};
  return image;
}

}  // namespace eng
