// Where the columns of a row of tiles stand: evenly spaced and centred on
// x = 0, so rows of different lengths share one middle.
#pragma once

namespace glyph {

// The x of column i (from 0) of a row of n columns, `pitch` apart. An odd row
// has a column at 0; an even one straddles it, half a pitch to each side.
constexpr float centredColumnX(int i, int n, float pitch) {
  const float middle = n % 2 == 0 ? pitch * 0.5f : 0.0f;
  return middle + static_cast<float>(i - n / 2) * pitch;
}

}  // namespace glyph
