#include "platform/render/texture_cache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/render/font_library.h"
#include "platform/render/sdl_surface.h"

namespace eng {

namespace {

// Text not drawn for this many frames is released (two seconds at 60 Hz).
constexpr std::uint64_t kTextKeepFrames = 120;
// Emoji size steps: 8 per doubling, between these bounds.
constexpr int kSmallestEmoji = 8;
constexpr int kLargestEmoji = 1024;

void whiten(RgbaImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      Rgba8& p = image.at(x, y);
      p = {255, 255, 255, p.a};
    }
}

// Emoji bitmaps are a little wider than high; centring them on a square keeps
// their proportions on square tiles.
RgbaImage squared(const RgbaImage& image) {
  const int side = std::max(image.width(), image.height());
  RgbaImage out(side, side);
  const int ox = (side - image.width()) / 2, oy = (side - image.height()) / 2;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) out.at(x + ox, y + oy) = image.at(x, y);
  return out;
}

std::string textId(const TextKey& key) {
  char head[64];
  std::snprintf(head, sizeof head, "text|%d|%02x%02x%02x|%d|%d|", key.pixelSize, key.color.r, key.color.g, key.color.b,
                key.bold ? 1 : 0, static_cast<int>(key.align));
  return head + key.text;
}

}  // namespace

struct TextureCache::Entry {
  TexturePtr texture;
  CachedTexture view;
  std::size_t bytes = 0;
  bool evictable = false;
  std::uint64_t lastUsed = 0;
};

TextureCache::TextureCache(SDL_Renderer* renderer, FontLibrary& fonts, std::filesystem::path assetDir, Log& log)
    : renderer_(renderer), fonts_(fonts), resources_(std::move(assetDir), log), log_(log) {}

TextureCache::~TextureCache() = default;

int TextureCache::emojiStep(int pixelSize) {
  const int wanted = std::clamp(pixelSize, kSmallestEmoji, kLargestEmoji);
  for (int k = 0;; ++k) {
    const int step = static_cast<int>(std::ceil(kSmallestEmoji * std::exp2(static_cast<double>(k) / 8.0)));
    if (step >= wanted) return std::min(step, kLargestEmoji);
  }
}

TextureCache::Entry* TextureCache::find(const std::string& id) {
  auto it = entries_.find(id);
  if (it == entries_.end()) return nullptr;
  it->second->lastUsed = frame_;
  return it->second.get();
}

const CachedTexture& TextureCache::remember(std::string id, std::unique_ptr<Entry> entry) {
  if (!entry) return placeholder();
  entry->lastUsed = frame_;
  return entries_.insert_or_assign(std::move(id), std::move(entry)).first->second->view;
}

std::unique_ptr<TextureCache::Entry> TextureCache::makeTexture(const RgbaImage& image) {
  SurfacePtr surface = surfaceFromImage(image);
  TexturePtr texture(surface ? SDL_CreateTextureFromSurface(renderer_, surface.get()) : nullptr);
  if (!texture) {
    log_.error(std::string("texture cannot be made: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
  auto entry = std::make_unique<Entry>();
  entry->view = {texture.get(), image.width(), image.height(), false};
  entry->bytes = image.byteSize();
  entry->texture = std::move(texture);
  return entry;
}

const CachedTexture& TextureCache::placeholder() {
  if (!placeholder_) {
    // A soft checkerboard: plainly not a real picture, not garish either.
    RgbaImage checker(16, 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        checker.at(x, y) = ((x / 8 + y / 8) % 2) ? Rgba8{214, 90, 160, 255} : Rgba8{236, 236, 240, 255};
    placeholder_ = makeTexture(checker);
    if (!placeholder_) {
      static const CachedTexture nothing{};
      return nothing;
    }
    SDL_SetTextureScaleMode(placeholder_->texture.get(), SDL_ScaleModeNearest);
    placeholder_->view.placeholder = true;
  }
  return placeholder_->view;
}

const CachedTexture& TextureCache::sprite(std::string_view key, int pixelSize, bool silhouette) {
  if (key.starts_with(kEmojiPrefix)) return emoji(key.substr(kEmojiPrefix.size()), pixelSize, silhouette);
  return image(key, silhouette);
}

const CachedTexture& TextureCache::image(std::string_view key, bool silhouette) {
  std::string id = std::string(silhouette ? "silhouette|" : "image|") + std::string(key);
  if (Entry* e = find(id)) return e->view;

  const std::optional<std::filesystem::path> path =
      Resources::isValidPath(key) ? resources_.find(key, Resources::kImageExtensions) : std::nullopt;
  SurfacePtr loaded(path ? IMG_Load(path->string().c_str()) : nullptr);
  std::optional<RgbaImage> pixels = loaded ? imageFromSurface(*loaded) : std::nullopt;
  ++counts_.fileLoads;
  if (!pixels) {
    const std::string why = path ? std::string(IMG_GetError()) : "no such image under " + resources_.root().string();
    log_.warning("picture '" + std::string(key) + "' cannot be loaded (" + why + "); a placeholder is drawn");
    // The placeholder is remembered under the key so the file is tried once.
    auto entry = std::make_unique<Entry>();
    entry->view = placeholder();
    return remember(std::move(id), std::move(entry));
  }
  if (silhouette) whiten(*pixels);
  return remember(std::move(id), makeTexture(*pixels));
}

const RgbaImage* TextureCache::emojiMaster(std::string_view text) {
  if (auto it = emojiMasters_.find(text); it != emojiMasters_.end()) return it->second.empty() ? nullptr : &it->second;
  RgbaImage master;
  TTF_Font* font = fonts_.emoji();
  if (font && !text.empty()) {
    const std::string utf8(text);
    SurfacePtr glyph(TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255}));
    if (glyph) {
      if (auto pixels = imageFromSurface(*glyph)) master = squared(*pixels);
    } else {
      log_.warning("emoji '" + utf8 + "' cannot be drawn: " + TTF_GetError());
    }
  }
  auto& stored = emojiMasters_.emplace(std::string(text), std::move(master)).first->second;
  return stored.empty() ? nullptr : &stored;
}

const CachedTexture& TextureCache::emoji(std::string_view text, int pixelSize, bool silhouette) {
  const int step = emojiStep(pixelSize);
  std::string id =
      std::string(silhouette ? "emoji-silhouette|" : "emoji|") + std::to_string(step) + "|" + std::string(text);
  if (Entry* e = find(id)) return e->view;

  const RgbaImage* master = emojiMaster(text);
  if (!master) {
    auto entry = std::make_unique<Entry>();
    entry->view = placeholder();
    return remember(std::move(id), std::move(entry));
  }
  RgbaImage pixels = master->resized(step, step);
  if (silhouette) whiten(pixels);
  ++counts_.emojiRasterisations;
  return remember(std::move(id), makeTexture(pixels));
}

const CachedTexture& TextureCache::text(const TextKey& key) {
  static const CachedTexture nothing{};
  if (key.text.empty() || key.pixelSize <= 0) return nothing;
  std::string id = textId(key);
  if (Entry* e = find(id)) return e->view;

  TTF_Font* font = fonts_.text(key.pixelSize, key.bold);
  if (!font) {
    auto entry = std::make_unique<Entry>();
    entry->view = placeholder();
    entry->evictable = true;
    return remember(std::move(id), std::move(entry));
  }
  const SDL_Color color{key.color.r, key.color.g, key.color.b, 255};
  const bool multiline = key.text.find('\n') != std::string::npos;
  SurfacePtr surface;
  if (multiline) {
    TTF_SetFontWrappedAlign(font, key.align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : key.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                  : TTF_WRAPPED_ALIGN_CENTER);
    surface.reset(TTF_RenderUTF8_Blended_Wrapped(font, key.text.c_str(), color, 0));
  } else {
    surface.reset(TTF_RenderUTF8_Blended(font, key.text.c_str(), color));
  }
  ++counts_.textRasterisations;
  if (!surface) {
    log_.warning("text '" + key.text + "' cannot be drawn: " + TTF_GetError());
    auto entry = std::make_unique<Entry>();
    entry->view = placeholder();
    entry->evictable = true;
    return remember(std::move(id), std::move(entry));
  }
  TexturePtr texture(SDL_CreateTextureFromSurface(renderer_, surface.get()));
  if (!texture) return placeholder();
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
  auto entry = std::make_unique<Entry>();
  entry->view = {texture.get(), surface->w, surface->h, false};
  entry->bytes = static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h) * 4;
  entry->evictable = true;
  entry->texture = std::move(texture);
  return remember(std::move(id), std::move(entry));
}

const CachedTexture& TextureCache::disc(int pixelSize) {
  const int step = emojiStep(pixelSize);
  std::string id = "disc|" + std::to_string(step);
  if (Entry* e = find(id)) return e->view;
  RgbaImage pixels(step, step);
  const float radius = static_cast<float>(step) * 0.5f;
  for (int y = 0; y < step; ++y)
    for (int x = 0; x < step; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - radius, dy = static_cast<float>(y) + 0.5f - radius;
      // One pixel of edge, so small dots stay round.
      const float coverage = std::clamp(radius - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
      pixels.at(x, y) = {255, 255, 255, static_cast<std::uint8_t>(coverage * 255.0f + 0.5f)};
    }
  return remember(std::move(id), makeTexture(pixels));
}

void TextureCache::endFrame() {
  ++frame_;
  std::erase_if(entries_, [&](const auto& item) {
    const Entry& e = *item.second;
    return e.evictable && frame_ - e.lastUsed > kTextKeepFrames;
  });
}

TextureCache::Stats TextureCache::stats() const {
  Stats s = counts_;
  for (const auto& [id, entry] : entries_)
    if (entry->texture) {
      ++s.textures;
      s.bytes += entry->bytes;
    }
  return s;
}

}  // namespace eng
