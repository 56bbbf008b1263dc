// Every picture the renderer draws, made once and kept: image files decoded
// once, emoji rasterised once per picture and size step, text rasterised once
// per text, size, colour and weight. Anything that cannot be made is
// reported once and replaced by a visible placeholder.
#pragma once

#include <compare>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/color.h"
#include "platform/base/log.h"
#include "platform/render/rgba_image.h"
#include "platform/resources/resources.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class FontLibrary;

struct CachedTexture {
  SDL_Texture* texture = nullptr;  // null only for nothing to draw (empty text)
  int width = 0;
  int height = 0;
  bool placeholder = false;
};

enum class TextAlign { Left, Center, Right };

struct TextKey {
  std::string text;  // UTF-8; '\n' starts a new line
  int pixelSize = 32;
  Rgba8 color{255, 255, 255, 255};  // opacity is applied when drawing, not here
  bool bold = false;
  TextAlign align = TextAlign::Center;  // of the lines within the block

  friend bool operator==(const TextKey&, const TextKey&) = default;
};

class TextureCache {
 public:
  // Texture keys that start with this name an emoji ("emoji:🍎"); other
  // keys are image resource paths under the asset folder ("Images/panel").
  static constexpr std::string_view kEmojiPrefix = "emoji:";

  TextureCache(SDL_Renderer* renderer, FontLibrary& fonts, std::filesystem::path assetDir, Log& log);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // A sprite's picture for drawing about pixelSize pixels on its longer
  // side. Image files ignore the size; emoji come in size steps of about 9%,
  // so a scale animation does not rasterise on every frame. A silhouette is
  // the picture's shape in white, to be tinted when drawn.
  const CachedTexture& sprite(std::string_view key, int pixelSize, bool silhouette = false);
  const CachedTexture& text(const TextKey& key);
  // A white disc with a soft edge, for particles without a picture; in the
  // same size steps as emoji.
  const CachedTexture& disc(int pixelSize);
  const CachedTexture& placeholder();

  // Marks the end of a frame; text not drawn for a while is let go, so a
  // counting label does not pile up textures.
  void endFrame();

  struct Stats {
    std::size_t textures = 0;
    std::size_t bytes = 0;  // decoded pixels held in textures
    int fileLoads = 0;
    int emojiRasterisations = 0;
    int textRasterisations = 0;
  };
  Stats stats() const;

  // The emoji size step that serves a request of pixelSize pixels.
  static int emojiStep(int pixelSize);

 private:
  struct Entry;
  const CachedTexture& image(std::string_view key, bool silhouette);
  const CachedTexture& emoji(std::string_view text, int pixelSize, bool silhouette);
  const CachedTexture& remember(std::string id, std::unique_ptr<Entry> entry);
  Entry* find(const std::string& id);
  std::unique_ptr<Entry> makeTexture(const RgbaImage& image);
  const RgbaImage* emojiMaster(std::string_view text);

  SDL_Renderer* renderer_;
  FontLibrary& fonts_;
  Resources resources_;
  Log& log_;
  std::map<std::string, std::unique_ptr<Entry>, std::less<>> entries_;
  // The emoji as the font draws it, squared; every size step is made from it.
  std::map<std::string, RgbaImage, std::less<>> emojiMasters_;
  std::unique_ptr<Entry> placeholder_;
  std::uint64_t frame_ = 0;
  Stats counts_;
};

}  // namespace eng
