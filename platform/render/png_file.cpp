#include "platform/render/png_file.h"

#include <SDL.h>
#include <png.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/render/png_encoder.h"

namespace eng {

namespace {

// libpng's own description of a picture and the state behind it; freed
// however the reading or writing ends.
struct PngImage {
  png_image image;

  PngImage() {
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
  }
  ~PngImage() { png_image_free(&image); }
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;

  std::string why() const { return image.message[0] != '\0' ? std::string(image.message) : "unknown PNG error"; }
};

static_assert(sizeof(Rgba8) == 4, "pictures are handed to libpng as packed RGBA rows");

}  // namespace

bool savePng(const PixelRows& image, const std::filesystem::path& path, Log& log, PngPacking packing) {
  if (image.empty()) {
    log.error("nothing to write to " + path.string() + ": the frame is empty");
    return false;
  }
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  PngImage png;
  png.image.width = static_cast<png_uint_32>(image.width);
  png.image.height = static_cast<png_uint_32>(image.height);
  // An ARGB word holds B, G, R, A bytes on a little-endian machine.
  png.image.format = image.order == PixelRows::Order::Rgba        ? PNG_FORMAT_RGBA
                     : std::endian::native == std::endian::little ? PNG_FORMAT_BGRA
                                                                  : PNG_FORMAT_ARGB;
  // An ordinary file is written aside and renamed over, so that a failed
  // write (a full disk) leaves the old picture whole; a device or pipe the
  // player named is written to as it is, and never replaced or removed.
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  const bool inPlace = std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
  std::filesystem::path target = path;
  if (!inPlace) target += "." + std::to_string(::getpid()) + ".new";
  auto fail = [&](const std::string& why) {
    if (!inPlace) std::filesystem::remove(target, ec);
    log.error("cannot write " + path.string() + ": " + why);
    return false;
  };
  std::FILE* file = std::fopen(target.c_str(), "wb");
  if (!file) return fail(std::strerror(errno));
  std::string fastError;
  bool written = false;
  if (packing == PngPacking::Fast) {
    const std::vector<std::uint8_t> bytes = encodePngQuickly(image);
    written = !bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (!written) fastError = bytes.empty() ? "the picture cannot be compressed" : std::strerror(errno);
  } else {
    // The stride counts components, bytes at 8 bits a channel.
    written =
        png_image_write_to_stdio(&png.image, file, 0, image.first, static_cast<png_int_32>(image.pitch), nullptr) != 0;
  }
  int closeError = 0;
  if (std::fflush(file) != 0) closeError = errno;
  if (std::fclose(file) != 0 && closeError == 0) closeError = errno;
  if (!written) return fail(packing == PngPacking::Fast ? fastError : png.why());
  if (closeError != 0) return fail(std::strerror(closeError));
  if (!inPlace) {
    std::filesystem::rename(target, path, ec);
    if (ec) return fail(ec.message());
  }
  return true;
}

bool saveFramePng(const RenderTarget& target, const std::filesystem::path& path, Log& log, PngPacking packing) {
  const PixelSize size = target.pixelSize();
  SDL_Surface* frame = target.softwareSurface();
  if (frame && frame->format->format == SDL_PIXELFORMAT_ARGB8888 && frame->w == size.width && frame->h == size.height &&
      frame->pitch >= size.width * 4) {
    SDL_RenderFlush(target.sdlRenderer());
    const PixelRows rows{static_cast<const std::uint8_t*>(frame->pixels), static_cast<std::size_t>(frame->pitch),
                         size.width, size.height, PixelRows::Order::Argb32};
    return savePng(rows, path, log, packing);
  }
  return savePng(target.capture(), path, log, packing);
}

std::optional<RgbaImage> readPng(const std::filesystem::path& path, std::string& error) {
  PngImage png;
  if (png_image_begin_read_from_file(&png.image, path.string().c_str()) == 0) {
    error = png.why();
    return std::nullopt;
  }
  // Pictures larger than this are no sprite or screenshot of ours, and would
  // overflow the sizes below.
  constexpr png_uint_32 kLargestSide = 1u << 14;
  if (png.image.width == 0 || png.image.height == 0 || png.image.width > kLargestSide ||
      png.image.height > kLargestSide) {
    error = "the picture is " + std::to_string(png.image.width) + "x" + std::to_string(png.image.height) +
            " pixels, outside 1.." + std::to_string(kLargestSide);
    return std::nullopt;
  }
  png.image.format = PNG_FORMAT_RGBA;
  RgbaImage pixels(static_cast<int>(png.image.width), static_cast<int>(png.image.height));
  if (png_image_finish_read(&png.image, nullptr, pixels.data(), 0, nullptr) == 0) {
    error = png.why();
    return std::nullopt;
  }
  return pixels;
}

std::optional<RgbaImage> loadImageFile(const std::filesystem::path& path, Log& log) {
  std::string error;
  auto pixels = readPng(path, error);
  if (!pixels) log.error("cannot read the picture " + path.string() + ": " + error);
  return pixels;
}

}  // namespace eng
