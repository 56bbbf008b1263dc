// One picture being resized (see RgbaImage::resized), cut into bands of
// rows that may be made on different threads at once and in any order:
// each row is computed the same way whichever band or thread makes it, so
// the pixels never depend on how the work was shared out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/rgba_image.h"

namespace eng {

class ResizeWork {
 public:
  enum class Result {
    Rgba,   // the picture, as RgbaImage::resized makes it
    Alpha,  // its alpha only, as RgbaImage::resizedAlpha makes it
    Argb,   // the picture as 32-bit ARGB words, rows from the top, no padding
  };

  // The source is read while the rows are made and must outlive them. A
  // size below 1, or an empty source, has no rows and an empty result.
  ResizeWork(const RgbaImage& source, int width, int height, Result result);

  int width() const { return width_; }
  int height() const { return height_; }
  // Rows [from, to) of the result. Bands on different threads must not
  // overlap.
  void makeRows(int from, int to);
  // The result, once every row was made; the work is spent after.
  RgbaImage takeImage();
  std::vector<std::uint8_t> takeBytes();  // Alpha, Argb

 private:
  template <std::size_t Channels>
  void resampleRows(int from, int to);

  struct Taps {
    int stride = 0;
    std::vector<int> first;
    std::vector<float> weights;
  };
  static Taps makeTaps(int srcSize, int dstSize);

  const RgbaImage* source_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  Result result_;
  bool copies_ = false;  // a picture at its own size is copied as it is
  Taps tx_, ty_;
  std::vector<float> blockedWeights_;  // tx_'s, laid out for coverage lines
  // The source as floats, premultiplied for pictures, so that the passes are
  // plain weighted sums.
  std::vector<float> floats_;
  RgbaImage image_;                  // Rgba
  std::vector<std::uint8_t> bytes_;  // Alpha, Argb
};

}  // namespace eng
