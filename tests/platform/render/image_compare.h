// Compares a rendered frame with a reference picture, loosely enough that a
// font or filter update a pixel's shade away does not fail the test, strictly
// enough that a moved, missing or miscoloured drawing does.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/base/log.h"
#include "platform/render/png_file.h"
#include "platform/render/rgba_image.h"

namespace eng::testing {

struct ImageDifference {
  bool sameSize = false;
  double meanChannelDifference = 0;  // 0..255 over all channels
  double fractionOfPixelsOff = 0;    // pixels with a channel off by more than the threshold
};

inline ImageDifference compareImages(const RgbaImage& a, const RgbaImage& b, int threshold = 40) {
  ImageDifference d;
  d.sameSize = a.width() == b.width() && a.height() == b.height();
  if (!d.sameSize || a.empty()) return d;
  double sum = 0;
  long off = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const Rgba8 p = a.at(x, y), q = b.at(x, y);
      const int dr = std::abs(p.r - q.r), dg = std::abs(p.g - q.g), db = std::abs(p.b - q.b), da = std::abs(p.a - q.a);
      sum += dr + dg + db + da;
      if (dr > threshold || dg > threshold || db > threshold || da > threshold) ++off;
    }
  const double pixels = static_cast<double>(a.width()) * a.height();
  d.meanChannelDifference = sum / (pixels * 4);
  d.fractionOfPixelsOff = static_cast<double>(off) / pixels;
  return d;
}

// Set GLYPH_UPDATE_REFERENCES=1 to write the frames the tests draw as their
// new reference pictures (then look at them before committing).
inline bool updatingReferences() {
  const char* v = std::getenv("GLYPH_UPDATE_REFERENCES");
  return v && std::string(v) == "1";
}

}  // namespace eng::testing
