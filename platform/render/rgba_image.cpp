#include "platform/render/rgba_image.h"

#include <algorithm>
#include <thread>

#include "platform/render/resize_work.h"
#include "platform/render/run_together.h"

namespace eng {

RgbaImage::RgbaImage(int width, int height, Rgba8 fill)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

namespace {

// Result pixels below which a picture is made on one thread: starting
// another costs about what this many pixels do.
constexpr std::size_t kPixelsPerPart = std::size_t{64} << 10;
constexpr unsigned kMostParts = 4;

// A large result is made in bands of rows on a few threads at once.
void makeAll(ResizeWork& work) {
  const auto w = static_cast<std::size_t>(work.width()), h = static_cast<std::size_t>(work.height());
  const std::size_t parts =
      std::min({w * h / kPixelsPerPart, std::size_t{std::max(1u, std::thread::hardware_concurrency())},
                std::size_t{kMostParts}, h});
  if (parts <= 1) {
    work.makeRows(0, work.height());
    return;
  }
  auto start = [&](std::size_t part) { return static_cast<int>(h * part / parts); };
  runTogether(static_cast<unsigned>(parts), [&](unsigned part) { work.makeRows(start(part), start(part + 1)); });
}

}  // namespace

RgbaImage RgbaImage::resized(int width, int height) const {
  ResizeWork work(*this, width, height, ResizeWork::Result::Rgba);
  makeAll(work);
  return work.takeImage();
}

std::vector<std::uint8_t> RgbaImage::resizedAlpha(int width, int height) const {
  ResizeWork work(*this, width, height, ResizeWork::Result::Alpha);
  makeAll(work);
  return work.takeBytes();
}

RgbaImage RgbaImage::resizedShape(int width, int height) const {
  const std::vector<std::uint8_t> alpha = resizedAlpha(width, height);
  if (alpha.empty()) return {};
  RgbaImage out(width, height);
  for (std::size_t i = 0; i < alpha.size(); ++i) out.pixels_[i] = {255, 255, 255, alpha[i]};
  return out;
}

}  // namespace eng
