#include "platform/render/sdl_surface.h"

#include <cstring>

namespace eng {

SurfacePtr surfaceFromImage(const RgbaImage& image) {
  if (image.empty()) return nullptr;
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, image.width(), image.height(), 32, SDL_PIXELFORMAT_RGBA32));
  if (!surface) return nullptr;
  const auto rowBytes = static_cast<std::size_t>(image.width()) * sizeof(Rgba8);
  for (int y = 0; y < image.height(); ++y)
    std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch,
                &image.data()[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width())], rowBytes);
  return surface;
}

SurfacePtr argbSurfaceFromImage(const RgbaImage& image) {
  if (image.empty()) return nullptr;
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, image.width(), image.height(), 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) return nullptr;
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                 static_cast<std::ptrdiff_t>(y) * surface->pitch);
    const Rgba8* in = &image.data()[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width())];
    for (int x = 0; x < image.width(); ++x)
      row[x] = (std::uint32_t{in[x].a} << 24) | (std::uint32_t{in[x].r} << 16) | (std::uint32_t{in[x].g} << 8) | in[x].b;
  }
  return surface;
}

std::optional<RgbaImage> imageFromSurface(SDL_Surface& surface) {
  SurfacePtr converted(SDL_ConvertSurfaceFormat(&surface, SDL_PIXELFORMAT_RGBA32, 0));
  if (!converted) return std::nullopt;
  RgbaImage image(converted->w, converted->h);
  const auto rowBytes = static_cast<std::size_t>(image.width()) * sizeof(Rgba8);
  SDL_LockSurface(converted.get());
  for (int y = 0; y < image.height(); ++y)
    std::memcpy(&image.data()[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width())],
                static_cast<const std::uint8_t*>(converted->pixels) + static_cast<std::ptrdiff_t>(y) * converted->pitch,
                rowBytes);
  SDL_UnlockSurface(converted.get());
  return image;
}

}  // namespace eng
