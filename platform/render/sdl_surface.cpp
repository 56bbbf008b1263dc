/*
 * Copies pictures into new SDL surfaces and back, one row at a time, because a surface's pitch may
 * be larger than its width times four. Where the byte order already matches Rgba8 whole rows are
 * copied; for ARGB8888 each pixel is packed or unpacked by shifts.
 */
#include "platform/render/sdl_surface.h"

#include <cstdint>
#include <cstring>

namespace eng {

SurfacePtr surfaceFromImage(const RgbaImage& image) {
  if (image.empty()) return nullptr;
  // RGBA32 names the order of bytes in memory, r first, on any machine, so it matches the fields
  // of Rgba8 and rows can be copied as they are.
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
    // ARGB8888 is defined by the value of the 32-bit word, so shifts are right for either byte
    // order: r 0x11, g 0x22, b 0x33, a 0x44 becomes 0x44112233.
    for (int x = 0; x < image.width(); ++x)
      row[x] =
          (std::uint32_t{in[x].a} << 24) | (std::uint32_t{in[x].r} << 16) | (std::uint32_t{in[x].g} << 8) | in[x].b;
  }
  return surface;
}

std::optional<RgbaImage> imageFromSurface(SDL_Surface& surface) {
  // A surface that must be locked, such as an RLE one, goes through the conversion below instead,
  // since its pixels may not be read directly.
  if (surface.format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(&surface)) {
    // The software frame's own format, the font's too: read straight, which
    // spares SDL's general conversion and its copy.
    RgbaImage image(surface.w, surface.h);
    for (int y = 0; y < surface.h; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface.pixels) +
                                                               static_cast<std::ptrdiff_t>(y) * surface.pitch);
      Rgba8* out = &image.at(0, y);
      for (int x = 0; x < surface.w; ++x) {
        const std::uint32_t p = row[x];
        // Each cast keeps the low eight bits: 0x44112233 >> 16 is 0x4411, which leaves r as 0x11.
        out[x] = {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p),
                  static_cast<std::uint8_t>(p >> 24)};
      }
    }
    return image;
  }
  // The conversion makes a new surface, freed on return, and leaves the caller's as it was.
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
