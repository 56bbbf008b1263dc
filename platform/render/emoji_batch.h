// The emoji pictures a frame is about to need, made side by side on a few
// threads before it is drawn, instead of one after another as it asks for
// them: first the emoji as the font draws them (each thread with a face of
// its own), then every picture resized from those, the large ones cut into
// bands of rows. What comes out is, pixel for pixel, what making them one
// at a time gives.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/rgba_image.h"

typedef struct _TTF_Font TTF_Font;

namespace eng {

class FontLibrary;

// The emoji as the font draws it, squared (emoji bitmaps are a little wider
// than high; centred on a square they keep their proportions on square
// tiles). Empty when it cannot be drawn, with the reason in `error`.
RgbaImage drawEmojiMaster(TTF_Font& font, const std::string& text, std::string& error);

struct EmojiBatch {
  struct Master {
    std::string text;
    RgbaImage pixels;   // made: empty when it cannot be drawn
    std::string error;  // why not
  };
  struct Picture {
    std::string text;
    int width = 0;
    int height = 0;
    bool silhouette = false;
    // Made: the picture as 32-bit ARGB words, or for a silhouette its
    // coverage, rows from the top; valid while the holder is kept. Empty
    // when it could not be made.
    std::span<const std::uint8_t> made;
    std::shared_ptr<const void> holder;
  };

  std::vector<Master> masters;    // to draw
  std::vector<Picture> pictures;  // to make
  // A master drawn before, by its text; null when there is none.
  std::function<const RgbaImage*(std::string_view text)> drawnBefore;

  // Makes everything on up to `threads` threads, this one among them; with
  // the library's own emoji face here, and faces of their own on the
  // others. A picture whose master is neither drawn before nor drawable is
  // left empty.
  void make(FontLibrary& fonts, unsigned threads);
};

}  // namespace eng
