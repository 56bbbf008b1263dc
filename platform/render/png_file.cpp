#include "platform/render/png_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <string>

#include "platform/render/sdl_surface.h"

namespace eng {

bool savePng(const RgbaImage& image, const std::filesystem::path& path, Log& log) {
  if (image.empty()) {
    log.error("nothing to write to " + path.string() + ": the frame is empty");
    return false;
  }
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  SurfacePtr surface = surfaceFromImage(image);
  if (!surface || IMG_SavePNG(surface.get(), path.string().c_str()) != 0) {
    log.error("cannot write " + path.string() + ": " + SDL_GetError());
    return false;
  }
  return true;
}

std::optional<RgbaImage> loadImageFile(const std::filesystem::path& path, Log& log) {
  SurfacePtr loaded(IMG_Load(path.string().c_str()));
  if (!loaded) {
    log.error("cannot read the picture " + path.string() + ": " + IMG_GetError());
    return std::nullopt;
  }
  return imageFromSurface(*loaded);
}

}  // namespace eng
