#include "platform/render/png_file.h"

#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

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

// libpng reports a failure by a jump back to the setjmp below; nothing with
// a destructor may live between the two, so this part stays plain C.
struct FastWrite {
  char message[128] = "unknown PNG error";
};

void onPngError(png_structp png, png_const_charp message) {
  auto* write = static_cast<FastWrite*>(png_get_error_ptr(png));
  std::snprintf(write->message, sizeof write->message, "%s", message);
  png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

// A frame is mostly runs of one colour: each row is stored as the change
// from the pixel to its left, which turns a run into zeros, and zlib looks
// only for repeats of the byte before, its quickest search.
bool writeFast(const RgbaImage& image, std::FILE* file, FastWrite& write) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &write, onPngError, onPngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()), static_cast<png_uint_32>(image.height()), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_compression_level(png, 1);
  png_set_compression_strategy(png, Z_RLE);
  png_write_info(png, info);
  const auto* pixels = reinterpret_cast<const png_byte*>(image.data());
  const std::size_t rowBytes = static_cast<std::size_t>(image.width()) * sizeof(Rgba8);
  for (int y = 0; y < image.height(); ++y) png_write_row(png, pixels + static_cast<std::size_t>(y) * rowBytes);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool savePng(const RgbaImage& image, const std::filesystem::path& path, Log& log, PngPacking packing) {
  if (image.empty()) {
    log.error("nothing to write to " + path.string() + ": the frame is empty");
    return false;
  }
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  PngImage png;
  png.image.width = static_cast<png_uint_32>(image.width());
  png.image.height = static_cast<png_uint_32>(image.height());
  png.image.format = PNG_FORMAT_RGBA;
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
  FastWrite fast;
  const bool written = packing == PngPacking::Fast
                           ? writeFast(image, file, fast)
                           : png_image_write_to_stdio(&png.image, file, 0, image.data(), 0, nullptr) != 0;
  int closeError = 0;
  if (std::fflush(file) != 0) closeError = errno;
  if (std::fclose(file) != 0 && closeError == 0) closeError = errno;
  if (!written) return fail(packing == PngPacking::Fast ? std::string(fast.message) : png.why());
  if (closeError != 0) return fail(std::strerror(closeError));
  if (!inPlace) {
    std::filesystem::rename(target, path, ec);
    if (ec) return fail(ec.message());
  }
  return true;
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
