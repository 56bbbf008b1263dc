#include "platform/render/render_target.h"

#include <SDL.h>

#include <cstdint>

namespace eng {

RgbaImage RenderTarget::capture() const {
  const PixelSize size = pixelSize();
  RgbaImage image(size.width, size.height);
  if (image.empty()) return image;
  SDL_Surface* frame = softwareSurface();
  if (frame && frame->format->format == SDL_PIXELFORMAT_ARGB8888 && frame->w == size.width && frame->h == size.height) {
    // Straight from the frame's pixels: SDL's general conversion costs a
    // screenshot several times as much.
    SDL_RenderFlush(sdlRenderer());
    for (int y = 0; y < size.height; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(frame->pixels) +
                                                               static_cast<std::ptrdiff_t>(y) * frame->pitch);
      Rgba8* out = &image.at(0, y);
      for (int x = 0; x < size.width; ++x) {
        const std::uint32_t p = row[x];
        out[x] = {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p),
                  static_cast<std::uint8_t>(p >> 24)};
      }
    }
    return image;
  }
  // RGBA32 is R, G, B, A in memory on every machine, as Rgba8 is laid out.
  if (SDL_RenderReadPixels(sdlRenderer(), nullptr, SDL_PIXELFORMAT_RGBA32, image.data(),
                           size.width * static_cast<int>(sizeof(Rgba8))) != 0)
    return {};
  return image;
}

}  // namespace eng
