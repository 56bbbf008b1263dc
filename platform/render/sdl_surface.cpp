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
