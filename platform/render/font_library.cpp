#include "platform/render/font_library.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace eng {

FontFiles FontFiles::systemDefaults() {
  return {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
          "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"};
}

void FontLibrary::Closer::operator()(TTF_Font* font) const { TTF_CloseFont(font); }

FontLibrary::FontLibrary(FontFiles files, Log& log) : files_(std::move(files)), log_(log) {}

FontLibrary::~FontLibrary() = default;

TTF_Font* FontLibrary::text(int pixelSize, bool bold) {
  return open(bold ? files_.bold : files_.regular, std::clamp(pixelSize, 1, 1024));
}

int FontLibrary::pointSizeForLineHeight(int linePixels, bool bold) {
  // Measured once at a large size, where rounding does not matter.
  constexpr int kProbe = 100;
  const int probeLine = lineHeight(kProbe, bold);
  if (probeLine <= 0) return std::max(1, linePixels);
  return std::max(1, static_cast<int>(std::lround(static_cast<double>(linePixels) * kProbe / probeLine)));
}

int FontLibrary::lineHeight(int pointSize, bool bold) {
  TTF_Font* font = text(pointSize, bold);
  return font ? TTF_FontHeight(font) : 0;
}

TTF_Font* FontLibrary::emoji() { return open(files_.emoji, kEmojiPixelSize); }

TTF_Font* FontLibrary::open(const std::filesystem::path& path, int pixelSize) {
  const auto key = std::make_pair(path, pixelSize);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
  FontPtr font(TTF_WasInit() ? TTF_OpenFont(path.string().c_str(), pixelSize) : nullptr);
  if (!font) {
    // Once per file, not per size: a missing file fails at every size.
    const bool reported = std::any_of(fonts_.begin(), fonts_.end(),
                                      [&](const auto& entry) { return entry.first.first == path && !entry.second; });
    if (!reported)
      log_.warning("font " + path.string() + " cannot be opened (" +
                   (TTF_WasInit() ? TTF_GetError() : "no font library") + "); text in it draws as placeholders");
  }
  return fonts_.emplace(key, std::move(font)).first->second.get();
}

}  // namespace eng
