/*
 * Collects shrunken frames with their captions and draws them into one image on request. add
 * scales each frame when it arrives, compose sizes the sheet from the stored thumbnails and pastes
 * pictures and text row by row, and save writes that result as a PNG. Composing leaves the
 * collection unchanged, so more frames can be added afterwards.
 */
#include "app/autoplay/contact_sheet.h"

#include <algorithm>
#include <memory>

#include "platform/render/font_library.h"
#include "platform/render/png_file.h"

namespace glyph::autoplay {

namespace {

constexpr int kGap = 12;
constexpr int kCaptionHeight = 34;
constexpr int kHeadingHeight = 56;
constexpr eng::Rgba8 kBackground{34, 38, 52, 255};
constexpr eng::Rgba8 kCaptionColour{236, 240, 250, 255};

// Adding 127 before the division rounds to the nearest value: 34 under 236 at alpha 130 gives
// 35057 / 255 = 137, where plain truncation would give 136.
std::uint8_t blend(std::uint8_t under, std::uint8_t over, int alpha) {
  return static_cast<std::uint8_t>((under * (255 - alpha) + over * alpha + 127) / 255);
}

// Pixels that land outside the sheet are skipped, so text that is too long is cut at the sheet's
// edge. The result stays opaque whatever the picture's alpha.
void paste(eng::RgbaImage& sheet, const eng::RgbaImage& picture, int left, int top) {
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const int sx = left + x, sy = top + y;
      if (sx < 0 || sy < 0 || sx >= sheet.width() || sy >= sheet.height()) continue;
      const eng::Rgba8 p = picture.at(x, y);
      eng::Rgba8& s = sheet.at(sx, sy);
      s = {blend(s.r, p.r, p.a), blend(s.g, p.g, p.a), blend(s.b, p.b, p.a), 255};
    }
}

// Writes one line of text with its top-left corner at (left, top).
class TextWriter {
 public:
  explicit TextWriter(eng::Log& log) : fonts_(eng::FontFiles::systemDefaults(), log) {}

  void write(eng::RgbaImage& sheet, const std::string& text, int left, int top, int lineHeight, bool bold) {
    if (const auto line = fonts_.line(text, lineHeight, bold, kCaptionColour)) paste(sheet, *line, left, top);
  }

 private:
  eng::FontLibrary fonts_;
};

}  // namespace

void ContactSheet::add(const eng::RgbaImage& frame, std::string caption) {
  Thumb thumb{{}, std::move(caption)};
  // An empty frame is not scaled but still takes a cell, so its caption appears in the right
  // place.
  if (!frame.empty()) {
    // Keeps the proportions in whole pixels: 1080 by 1920 becomes 240 by 426. The lower bound of 1
    // serves very wide frames, whose height would round down to 0.
    const int height = std::max(1, frame.height() * kThumbWidth / std::max(frame.width(), 1));
    thumb.picture = frame.resized(kThumbWidth, height);
  }
  thumbs_.push_back(std::move(thumb));
}

eng::RgbaImage ContactSheet::compose(const std::string& heading, eng::Log& log) const {
  int thumbHeight = 1;
  // The tallest picture sets the height of every row, which lines up the captions below shorter
  // ones.
  for (const Thumb& t : thumbs_) thumbHeight = std::max(thumbHeight, t.picture.height());
  const int columns = std::clamp(static_cast<int>(thumbs_.size()), 1, kColumns);
  // Rounds up to whole rows: 14 thumbnails need (14 + 5) / 6 = 3. An empty collection still gets
  // one cell, so the heading has a sheet to stand on.
  const int rows = std::max(1, static_cast<int>((thumbs_.size() + kColumns - 1) / kColumns));
  const int cellHeight = thumbHeight + kCaptionHeight;
  eng::RgbaImage sheet(kGap + columns * (kThumbWidth + kGap), kHeadingHeight + rows * (cellHeight + kGap) + kGap,
                       kBackground);
  TextWriter text(log);
  text.write(sheet, heading, kGap, (kHeadingHeight - 36) / 2, 36, true);
  for (std::size_t i = 0; i < thumbs_.size(); ++i) {
    const int col = static_cast<int>(i) % kColumns;
    const int row = static_cast<int>(i) / kColumns;
    const int left = kGap + col * (kThumbWidth + kGap);
    const int top = kHeadingHeight + row * (cellHeight + kGap);
    paste(sheet, thumbs_[i].picture, left, top);
    text.write(sheet, thumbs_[i].caption, left + 4, top + thumbHeight + 6, kCaptionHeight - 10, false);
  }
  return sheet;
}

bool ContactSheet::save(const std::filesystem::path& file, const std::string& heading, eng::Log& log) const {
  return eng::savePng(compose(heading, log), file, log, eng::PngPacking::Fast);
}

}  // namespace glyph::autoplay
