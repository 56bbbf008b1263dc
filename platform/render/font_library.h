// The fonts text and emoji are drawn with, opened on first use and kept per
// size. A font file that is missing is reported once; its users then draw a
// placeholder.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "platform/base/log.h"
#include "platform/render/rgba_image.h"

typedef struct _TTF_Font TTF_Font;

namespace eng {

struct FontFiles {
  std::filesystem::path regular;
  std::filesystem::path bold;
  // A colour bitmap font with a single built-in size (see kEmojiPixelSize).
  std::filesystem::path emoji;

  // DejaVu Sans and Noto Color Emoji where the desktop's font packages put them.
  static FontFiles systemDefaults();
};

// Closes a font, taking its turn on the font library (see
// FontLibrary::emojiFace).
class FontCloser {
 public:
  FontCloser() = default;
  explicit FontCloser(std::mutex* turns) : turns_(turns) {}
  void operator()(TTF_Font* font) const;

 private:
  std::mutex* turns_ = nullptr;
};

class FontLibrary {
 public:
  // The one size the colour emoji font has bitmaps for; pictures are made
  // at this size and scaled.
  static constexpr int kEmojiPixelSize = 109;

  FontLibrary(FontFiles files, Log& log);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // Null when the font cannot be opened (logged the first time). Sizes are
  // in points at 72 dots per inch, so one point is one pixel of em size. The
  // answer is valid until the next call: fonts are shared between sizes.
  TTF_Font* text(int pointSize, bool bold);
  // The point size whose lines are about linePixels high (a font's line is
  // taller than its em); linePixels itself when the font is missing.
  int pointSizeForLineHeight(int linePixels, bool bold);
  // The line height of the font at this size; 0 when it is missing.
  int lineHeight(int pointSize, bool bold);
  TTF_Font* emoji();

  using FontPtr = std::unique_ptr<TTF_Font, FontCloser>;
  // A face of the emoji font of its own, for drawing on another thread at
  // the same time as the face above: a face is drawn with by one thread at
  // a time, while opening and closing faces take turns on the font library
  // they share. Null when it cannot be opened (not logged: the caller has
  // the face above to fall back on). Must be let go before the library.
  FontPtr emojiFace();
  // Lets go of the glyphs the font keeps once drawn. The colour emoji keep a
  // full colour bitmap each (about 70 KB, a few hundred of them), which the
  // picture made from one already holds: kept in the font too, they would
  // grow with every emoji a session shows, outside any budget.
  static void forgetDrawnGlyphs(TTF_Font* font);
  // One line of text about linePixels high, in colour on a clear ground;
  // none without the text engine or the font, or for empty text.
  std::optional<RgbaImage> line(const std::string& text, int linePixels, bool bold, Rgba8 colour);
  const FontFiles& files() const { return files_; }

 private:
  // The file's font at this size; null when the file cannot be opened.
  TTF_Font* open(const std::filesystem::path& path, int pointSize);

  struct OpenFont {
    FontPtr font;  // null: the file cannot be opened (reported once)
    int size = 0;
  };

  FontFiles files_;
  Log& log_;
  // Held while a face is opened or closed; before the fonts, so it outlives them.
  std::mutex turns_;
  std::map<std::filesystem::path, OpenFont> fonts_;
  std::map<std::pair<bool, int>, int> lineHeights_;
};

}  // namespace eng
