// Rows of pixels somewhere in memory, read in place: an RgbaImage, or a
// frame drawn by the software renderer, which then needs no copy first.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/render/rgba_image.h"

namespace eng {

struct PixelRows {
  enum class Order {
    Rgba,    // R, G, B, A bytes, as Rgba8
    Argb32,  // 32-bit words A << 24 | R << 16 | G << 8 | B in this machine's byte order (SDL's ARGB8888)
  };
  const std::uint8_t* first = nullptr;  // the top row
  std::size_t pitch = 0;                // bytes from one row to the next
  int width = 0;
  int height = 0;
  Order order = Order::Rgba;

  static PixelRows of(const RgbaImage& image) {
    return {reinterpret_cast<const std::uint8_t*>(image.data()), static_cast<std::size_t>(image.width()) * 4,
            image.width(), image.height(), Order::Rgba};
  }
  bool empty() const { return first == nullptr || width <= 0 || height <= 0; }
};

}  // namespace eng
