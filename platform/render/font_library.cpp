/*
 * Hands out fonts from one open face per font file, opened on first request and resized whenever
 * another size is asked for. A line of text runs from line() through pointSizeForLineHeight() to
 * text() and open(), so a pointer from one call may have changed size after the next. The turns_
 * mutex is held only around opening and closing faces; the maps of fonts and line heights are used
 * without it.
 */
#include "platform/render/font_library.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/sdl_surface.h"

namespace eng {

FontFiles FontFiles::systemDefaults() {
  return {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
          "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"};
}

void FontCloser::operator()(TTF_Font* font) const {
  // A closer made without a mutex closes directly; one made by the library takes its turn first.
  if (!turns_) {
    TTF_CloseFont(font);
    return;
  }
  const std::scoped_lock turn(*turns_);
  TTF_CloseFont(font);
}

FontLibrary::FontLibrary(FontFiles files, Log& log) : files_(std::move(files)), log_(log) {}

FontLibrary::~FontLibrary() = default;

TTF_Font* FontLibrary::text(int pointSize, bool bold) {
  return open(bold ? files_.bold : files_.regular, std::clamp(pointSize, 1, 1024));
}

int FontLibrary::pointSizeForLineHeight(int linePixels, bool bold) {
  // Measured once at a large size, where rounding does not matter.
  constexpr int kProbe = 100;
  // If the probe line is 125 pixels high at size 100, a 25 pixel line gives 25 * 100 / 125 = 20
  // points.
  const int probeLine = lineHeight(kProbe, bold);
  if (probeLine <= 0) return std::max(1, linePixels);
  return std::max(1, static_cast<int>(std::lround(static_cast<double>(linePixels) * kProbe / probeLine)));
}

int FontLibrary::lineHeight(int pointSize, bool bold) {
  const auto key = std::make_pair(bold, pointSize);
  // A height of 0 for a font that failed is remembered too. Measuring anew sets the shared face to
  // the measured size, so line() works out its size before it fetches the font to draw with.
  if (auto it = lineHeights_.find(key); it != lineHeights_.end()) return it->second;
  TTF_Font* font = text(pointSize, bold);
  return lineHeights_[key] = font ? TTF_FontHeight(font) : 0;
}

TTF_Font* FontLibrary::emoji() { return open(files_.emoji, kEmojiPixelSize); }

FontLibrary::FontPtr FontLibrary::emojiFace() {
  if (!TTF_WasInit()) return FontPtr(nullptr, FontCloser(&turns_));
  const std::scoped_lock turn(turns_);
  return FontPtr(TTF_OpenFont(files_.emoji.string().c_str(), kEmojiPixelSize), FontCloser(&turns_));
}

void FontLibrary::forgetDrawnGlyphs(TTF_Font* font) {
  // Setting the hinting, even to what it is, empties the font's glyph cache.
  if (font) TTF_SetFontHinting(font, TTF_GetFontHinting(font));
}

std::optional<RgbaImage> FontLibrary::line(const std::string& text, int linePixels, bool bold, Rgba8 colour) {
  if (text.empty() || !TTF_WasInit()) return std::nullopt;
  TTF_Font* font = this->text(pointSizeForLineHeight(linePixels, bold), bold);
  if (!font) return std::nullopt;
  // The alpha of the colour asked for is not used: text is rendered with 255.
  const SurfacePtr rendered(TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{colour.r, colour.g, colour.b, 255}));
  if (!rendered) return std::nullopt;
  return imageFromSurface(*rendered);
}

TTF_Font* FontLibrary::open(const std::filesystem::path& path, int pointSize) {
  auto it = fonts_.find(path);
  if (it == fonts_.end()) {
    OpenFont opened{FontPtr(nullptr, FontCloser(&turns_)), pointSize};
    if (TTF_WasInit()) {
      const std::scoped_lock turn(turns_);
      // The pointer is still null, so reset() does not run the closer, which would try to lock the
      // mutex already held here.
      opened.font.reset(TTF_OpenFont(path.string().c_str(), pointSize));
    }
    if (!opened.font)
      log_.warning("font " + path.string() + " cannot be opened (" +
                   (TTF_WasInit() ? TTF_GetError() : "no font library") + "); text in it draws as placeholders");
    // Stored even when the font is null: later calls find the entry, so neither the attempt nor
    // the warning is repeated.
    it = fonts_.emplace(path, std::move(opened)).first;
  }
  OpenFont& f = it->second;
  // One open font per file, set to the size asked for: opening a font file
  // costs far more than changing its size.
  if (f.font && f.size != pointSize && TTF_SetFontSize(f.font.get(), pointSize) == 0) f.size = pointSize;
  // When the size could not be set, f.size still holds the old one and the caller gets null, not a
  // face of the wrong size.
  return f.font && f.size == pointSize ? f.font.get() : nullptr;
}

}  // namespace eng
