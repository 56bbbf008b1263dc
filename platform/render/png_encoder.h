// Encodes a picture as the bytes of a PNG file, for speed: the rows are
// cut into bands, and each band is filtered and compressed on a thread of
// its own into one compressed stream. Lossless; the file is larger than
// one packed as small as can be, and made many times quicker. For working
// pictures: screenshots and contact sheets.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/pixel_rows.h"
#include "platform/render/rgba_image.h"

namespace eng {

// Empty when the picture is empty or the compressor fails.
std::vector<std::uint8_t> encodePngQuickly(const PixelRows& pixels);
inline std::vector<std::uint8_t> encodePngQuickly(const RgbaImage& image) {
  return encodePngQuickly(PixelRows::of(image));
}

}  // namespace eng
