// Owning handles for SDL surfaces and textures, and the conversions between
// surfaces and our in-memory pictures. Internal to the renderer.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>

#include "platform/render/rgba_image.h"

namespace eng {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct TextureDeleter {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

// A surface that owns a copy of the pixels; null when SDL refuses.
SurfacePtr surfaceFromImage(const RgbaImage& image);
// The same in ARGB8888, the software frame's own format, made in one pass.
SurfacePtr argbSurfaceFromImage(const RgbaImage& image);
// Any surface format; empty when it cannot be converted.
std::optional<RgbaImage> imageFromSurface(SDL_Surface& surface);

}  // namespace eng
