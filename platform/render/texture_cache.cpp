#include "platform/render/texture_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/render/emoji_batch.h"
#include "platform/render/font_library.h"
#include "platform/render/png_file.h"
#include "platform/render/sdl_surface.h"

namespace eng {

namespace {

// What is not drawn for this many frames (two seconds at 60 Hz) and can be
// made again cheaply is released.
constexpr std::uint64_t kKeepFrames = 120;
// A request seen on this many frames running is steady.
constexpr std::uint64_t kSteadyFrames = 3;
// Emoji size steps: 8 per doubling, between these bounds.
constexpr int kSmallestEmoji = 8;
constexpr int kLargestEmoji = 1024;
// Pictures made for one sprite's exact size may be as large as a frame.
constexpr int kLargestExact = 2048;
constexpr std::uint32_t kWhite = 0xffffffff;
// Text changes with play (counters, timers): only what the first two seconds
// show, the opening page, is kept for the next launch.
constexpr std::uint64_t kKeptTextFrames = 120;
constexpr std::size_t kTintsPerPicture = 8;
// Pictures made ahead for a frame are shared out over at most this many
// threads, and over fewer when there is little to make: a master drawn, or
// this many pixels resized, is about worth starting a thread for.
constexpr unsigned kMostThreads = 4;
constexpr std::size_t kPixelsPerThread = std::size_t{64} << 10;

std::string exactIdOf(std::string_view kind, int width, int height, std::string_view text) {
  return std::string(kind) + "exact|" + std::to_string(width) +
         (height != width ? "x" + std::to_string(height) : std::string()) + "|" + std::string(text);
}

void whiten(RgbaImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      Rgba8& p = image.at(x, y);
      p = {255, 255, 255, p.a};
    }
}

std::string textId(const TextKey& key) {
  char head[64];
  std::snprintf(head, sizeof head, "text|%d|%02x%02x%02x|%d|%d|", key.pixelSize, key.color.r, key.color.g, key.color.b,
                key.bold ? 1 : 0, static_cast<int>(key.align));
  return head + key.text;
}

SurfacePtr toTargetFormat(SDL_Surface& surface) {
  // In the frame's own format the software blitters take their fast paths.
  return SurfacePtr(SDL_ConvertSurfaceFormat(&surface, SDL_PIXELFORMAT_ARGB8888, 0));
}

// Run-length coding lets blits skip clear pixels and copy opaque ones; under
// a translucent tint no pixel is opaque, and coding would only cost time.
void codeRuns(SDL_Surface& surface, std::uint32_t tint) {
  if ((tint & 0xff) == 0xff) SDL_SetSurfaceRLE(&surface, 1);
}

// A copy with the tint multiplied in, run-length coded for blending.
SurfacePtr tintedCopy(SDL_Surface& pixels, std::uint32_t tint) {
  SurfacePtr copy(SDL_ConvertSurfaceFormat(&pixels, SDL_PIXELFORMAT_ARGB8888, 0));
  if (!copy) return nullptr;
  if (tint != kWhite) {
    const std::uint32_t tr = tint >> 24, tg = (tint >> 16) & 0xff, tb = (tint >> 8) & 0xff, ta = tint & 0xff;
    SDL_LockSurface(copy.get());
    for (int y = 0; y < copy->h; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(copy->pixels) +
                                                   static_cast<std::ptrdiff_t>(y) * copy->pitch);
      for (int x = 0; x < copy->w; ++x) {
        const std::uint32_t p = row[x];
        const std::uint32_t a = ((p >> 24) * ta + 127) / 255, r = (((p >> 16) & 0xff) * tr + 127) / 255;
        const std::uint32_t g = (((p >> 8) & 0xff) * tg + 127) / 255, b = ((p & 0xff) * tb + 127) / 255;
        row[x] = (a << 24) | (r << 16) | (g << 8) | b;
      }
    }
    SDL_UnlockSurface(copy.get());
  }
  SDL_SetSurfaceBlendMode(copy.get(), SDL_BLENDMODE_BLEND);
  codeRuns(*copy, tint);
  return copy;
}

// The shape as a white picture, for an SDL texture.
SurfacePtr whiteShape(std::span<const std::uint8_t> alpha, int width, int height) {
  SurfacePtr white(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!white) return nullptr;
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(white->pixels) +
                                                 static_cast<std::ptrdiff_t>(y) * white->pitch);
    const std::uint8_t* in = &alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)];
    for (int x = 0; x < width; ++x) row[x] = (std::uint32_t{in[x]} << 24) | 0x00ffffffu;
  }
  SDL_SetSurfaceBlendMode(white.get(), SDL_BLENDMODE_BLEND);
  return white;
}

}  // namespace

struct TextureEntry {
  std::shared_ptr<const void> backing;         // what pixels (below) are kept in, when not their own
  TexturePtr texture;                          // at once for a GPU target, on first use for software
  SurfacePtr pixels;                           // software targets: the decoded picture
  CoverageShape shape;                         // software targets: a white picture's coverage, instead
  std::map<std::uint32_t, SurfacePtr> tinted;  // software targets: by tint
  CachedTexture view;
  std::size_t bytes = 0;
  bool evictable = false;
  std::uint64_t lastUsed = 0;
  std::uint64_t revision = 0;
};

TextureCache::TextureCache(SDL_Renderer* renderer, FontLibrary& fonts, std::filesystem::path assetDir, Log& log,
                           bool software, std::filesystem::path pictureFolder, std::size_t budgetBytes)
    : renderer_(renderer),
      fonts_(fonts),
      resources_(std::move(assetDir), log),
      log_(log),
      software_(software),
      budget_(budgetBytes),
      steadySizes_(kSteadyFrames),
      steadyTints_(kSteadyFrames),
      store_(std::move(pictureFolder), log) {
  if (!store_.enabled()) return;
  emojiStamp_ = PictureStore::fileStamp(fonts_.files().emoji) + "|";
  textStamps_[0] = PictureStore::fileStamp(fonts_.files().regular) + "|";
  textStamps_[1] = PictureStore::fileStamp(fonts_.files().bold) + "|";
}

TextureCache::~TextureCache() = default;

int TextureCache::emojiStep(int pixelSize) {
  const int wanted = std::clamp(pixelSize, kSmallestEmoji, kLargestEmoji);
  for (int k = 0;; ++k) {
    const int step = static_cast<int>(std::ceil(kSmallestEmoji * std::exp2(static_cast<double>(k) / 8.0)));
    if (step >= wanted) return std::min(step, kLargestEmoji);
  }
}

TextureEntry* TextureCache::find(const std::string& id) {
  auto it = entries_.find(id);
  if (it == entries_.end()) return nullptr;
  it->second->lastUsed = frame_;
  return it->second.get();
}

CachedTexture TextureCache::remember(std::string id, std::unique_ptr<TextureEntry> entry) {
  if (!entry) return placeholder();
  entry->lastUsed = frame_;
  grew_ = true;
  TextureEntry& stored = *entries_.insert_or_assign(std::move(id), std::move(entry)).first->second;
  stored.view.entry = &stored;
  stored.view.id = ++lastId_;
  return stored.view;
}

// Remembers that id is drawn as another picture (a placeholder), so that
// what failed is tried once.
CachedTexture TextureCache::alias(std::string id, const CachedTexture& of, bool evictable) {
  auto entry = std::make_unique<TextureEntry>();
  entry->view = of;
  entry->evictable = evictable;
  entry->lastUsed = frame_;
  entries_.insert_or_assign(std::move(id), std::move(entry));
  return of;
}

std::unique_ptr<TextureEntry> TextureCache::makeEntry(SurfacePtr owned) {
  if (!owned) {
    log_.error(std::string("picture cannot be made: ") + SDL_GetError());
    return nullptr;
  }
  SDL_Surface& surface = *owned;
  auto entry = std::make_unique<TextureEntry>();
  entry->bytes = static_cast<std::size_t>(surface.w) * static_cast<std::size_t>(surface.h) * 4;
  entry->view.width = surface.w;
  entry->view.height = surface.h;
  if (software_) {
    entry->pixels = surface.format->format == SDL_PIXELFORMAT_ARGB8888 ? std::move(owned) : toTargetFormat(surface);
    if (!entry->pixels) {
      log_.error(std::string("picture cannot be converted: ") + SDL_GetError());
      return nullptr;
    }
    return entry;
  }
  entry->texture.reset(SDL_CreateTextureFromSurface(renderer_, &surface));
  if (!entry->texture) {
    log_.error(std::string("texture cannot be made: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(entry->texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(entry->texture.get(), SDL_ScaleModeLinear);
  return entry;
}

std::unique_ptr<TextureEntry> TextureCache::makeShapeEntry(CoverageShape shape) {
  if (shape.empty()) return nullptr;
  if (!software_) return makeEntry(whiteShape(shape.coverage(), shape.width(), shape.height()));
  auto entry = std::make_unique<TextureEntry>();
  entry->bytes = shape.coverage().size() * 4;  // the picture's decoded size, however compactly kept
  entry->view.width = shape.width();
  entry->view.height = shape.height();
  entry->shape = std::move(shape);
  return entry;
}

std::unique_ptr<TextureEntry> TextureCache::makeEntry(const RgbaImage& image) {
  return makeEntry(argbSurfaceFromImage(image));
}

std::unique_ptr<TextureEntry> TextureCache::fromStore(const std::string& key) {
  const std::optional<PictureStore::Stored> stored = store_.find(key);
  if (!stored) return nullptr;
  PictureStore::Bytes bytes = store_.read(key);
  if (!bytes) return nullptr;
  ++counts_.storedLoads;
  const int w = stored->width, h = stored->height;
  if (stored->kind == PictureStore::Kind::Coverage)
    return makeShapeEntry(CoverageShape(bytes.bytes, std::move(bytes.holder), w, h));
  // The surface reads the kept bytes where they are. SDL asks for a writable
  // pointer, but nothing ever draws into a picture.
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(bytes.bytes.data()), w, h, 32, w * 4,
                                                        SDL_PIXELFORMAT_ARGB8888));
  auto entry = makeEntry(std::move(surface));
  if (entry) entry->backing = std::move(bytes.holder);
  return entry;
}

CoverageShape TextureCache::keepShape(const std::string& key, std::vector<std::uint8_t> alpha, int width, int height) {
  auto shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(alpha));
  const std::span<const std::uint8_t> coverage(*shared);
  return keepShape(key, {coverage, std::move(shared)}, width, height);
}

CoverageShape TextureCache::keepShape(const std::string& key, PictureStore::Bytes alpha, int width, int height) {
  // The shape and the store share the bytes: a copy of a large shape would
  // cost the first frame about what the shape took to make.
  store_.keepShared(key, {PictureStore::Kind::Coverage, width, height}, alpha);
  return CoverageShape(alpha.bytes, std::move(alpha.holder), width, height);
}

std::unique_ptr<TextureEntry> TextureCache::makeKeptEntry(const std::string& key, const RgbaImage& image) {
  if (image.empty()) return makeEntry(SurfacePtr{});
  // In the frame's format, in bytes the picture and the store share.
  const int w = image.width(), h = image.height();
  auto bytes =
      std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  const Rgba8* in = image.data();
  std::uint8_t* out = bytes->data();
  for (std::size_t i = 0, n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h); i < n; ++i) {
    const std::uint32_t argb =
        (std::uint32_t{in[i].a} << 24) | (std::uint32_t{in[i].r} << 16) | (std::uint32_t{in[i].g} << 8) | in[i].b;
    std::memcpy(out + i * 4, &argb, 4);
  }
  const std::span<const std::uint8_t> view(*bytes);
  return makeKeptEntry(key, {view, std::move(bytes)}, w, h);
}

std::unique_ptr<TextureEntry> TextureCache::makeKeptEntry(const std::string& key, PictureStore::Bytes argb, int width,
                                                          int height) {
  // SDL asks for a writable pointer, but nothing ever draws into a picture.
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(argb.bytes.data()), width, height, 32,
                                                        width * 4, SDL_PIXELFORMAT_ARGB8888));
  store_.keepShared(key, {PictureStore::Kind::Argb, width, height}, argb);
  auto entry = makeEntry(std::move(surface));
  // A software target draws from the bytes; other targets copied them.
  if (entry && software_) entry->backing = std::move(argb.holder);
  return entry;
}

SurfacePtr TextureCache::keepPicture(const std::string& key, SurfacePtr surface) {
  if (!store_.enabled() || !surface || surface->format->format != SDL_PIXELFORMAT_ARGB8888) return surface;
  const auto rowBytes = static_cast<std::size_t>(surface->w) * 4;
  const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
  const PictureStore::Stored shape{PictureStore::Kind::Argb, surface->w, surface->h};
  if (static_cast<std::size_t>(surface->pitch) == rowBytes) {
    store_.keep(key, shape, {pixels, rowBytes * static_cast<std::size_t>(surface->h)});
    return surface;
  }
  std::vector<std::uint8_t> packed(rowBytes * static_cast<std::size_t>(surface->h));
  for (int y = 0; y < surface->h; ++y)
    std::memcpy(&packed[static_cast<std::size_t>(y) * rowBytes],
                pixels + static_cast<std::ptrdiff_t>(y) * surface->pitch, rowBytes);
  store_.keep(key, shape, packed);
  return surface;
}

SDL_Texture* TextureCache::texture(const CachedTexture& picture) {
  TextureEntry* e = picture.entry;
  if (!e) return nullptr;
  if (!e->texture && (e->pixels || !e->shape.empty())) {
    SurfacePtr white = e->pixels ? nullptr : whiteShape(e->shape.coverage(), e->view.width, e->view.height);
    SDL_Surface* source = e->pixels ? e->pixels.get() : white.get();
    if (!source) return nullptr;
    e->texture.reset(SDL_CreateTextureFromSurface(renderer_, source));
    if (!e->texture) return nullptr;
    grew_ = true;
    SDL_SetTextureBlendMode(e->texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e->texture.get(), e == placeholder_.get() ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  }
  return e->texture.get();
}

const CoverageShape* TextureCache::shape(const CachedTexture& picture) const {
  const TextureEntry* e = picture.entry;
  return software_ && e && !e->shape.empty() ? &e->shape : nullptr;
}

SDL_Surface* TextureCache::blitSource(const CachedTexture& picture, std::uint32_t tint) {
  TextureEntry* e = picture.entry;
  if (!software_ || !e || !e->pixels || (tint & 0xff) == 0) return nullptr;
  if (auto it = e->tinted.find(tint); it != e->tinted.end()) return it->second.get();
  // The first tint a picture is drawn in, and no tint at all, are coded at
  // once; later tints once they hold still (a fade changes it every frame).
  const bool first = e->tinted.empty() || tint == kWhite;
  if (!first) {
    char key[40];
    std::snprintf(key, sizeof key, "%p|%08x", static_cast<void*>(e), tint);
    if (!steadyTints_.request(key, frame_) || tintBudget_ <= 0) return nullptr;
    --tintBudget_;
    steadyTints_.forget(key);
  }
  SurfacePtr copy = tintedCopy(*e->pixels, tint);
  if (!copy) return nullptr;
  // A picture shown in many steady tints keeps only the recent ones.
  if (e->tinted.size() >= kTintsPerPicture) e->tinted.clear();
  grew_ = true;
  return e->tinted.emplace(tint, std::move(copy)).first->second.get();
}

void TextureCache::pixelsChanged(const CachedTexture& picture) {
  TextureEntry* e = picture.entry;
  if (!e) return;
  ++e->revision;
  e->tinted.clear();
  // A GPU target's only copy is the texture itself, which its owner updated.
  if (software_) e->texture.reset();
}

std::uint64_t TextureCache::revision(const CachedTexture& picture) const {
  return picture.entry ? picture.entry->revision : 0;
}

CachedTexture TextureCache::placeholder() {
  if (!placeholder_) {
    // A soft checkerboard: plainly not a real picture, not garish either.
    RgbaImage checker(16, 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        checker.at(x, y) = ((x / 8 + y / 8) % 2) ? Rgba8{214, 90, 160, 255} : Rgba8{236, 236, 240, 255};
    placeholder_ = makeEntry(checker);
    if (!placeholder_) return {};
    if (placeholder_->texture) SDL_SetTextureScaleMode(placeholder_->texture.get(), SDL_ScaleModeNearest);
    placeholder_->view.placeholder = true;
    placeholder_->view.entry = placeholder_.get();
    placeholder_->view.id = ++lastId_;
  }
  return placeholder_->view;
}

CachedTexture TextureCache::sprite(std::string_view key, int pixelSize, bool silhouette) {
  return sprite(key, pixelSize, pixelSize, silhouette);
}

CachedTexture TextureCache::sprite(std::string_view key, int pixelWidth, int pixelHeight, bool silhouette) {
  if (key.starts_with(kEmojiPrefix)) return emoji(key.substr(kEmojiPrefix.size()), pixelWidth, pixelHeight, silhouette);
  return image(key, silhouette);
}

CachedTexture TextureCache::image(std::string_view key, bool silhouette) {
  std::string id = std::string(silhouette ? "silhouette|" : "image|") + std::string(key);
  if (TextureEntry* e = find(id)) return e->view;

  const std::optional<std::filesystem::path> path =
      Resources::isValidPath(key) ? resources_.find(key, Resources::kImageExtensions) : std::nullopt;
  std::string why = "no such image under " + resources_.root().string();
  std::optional<RgbaImage> pixels = path ? readPng(*path, why) : std::nullopt;
  ++counts_.fileLoads;
  if (!pixels) {
    log_.warning("picture '" + std::string(key) + "' cannot be loaded (" + why + "); a placeholder is drawn");
    return alias(std::move(id), placeholder(), false);
  }
  if (silhouette) whiten(*pixels);
  return remember(std::move(id), makeEntry(argbSurfaceFromImage(*pixels)));
}

const RgbaImage* TextureCache::emojiMaster(std::string_view text) {
  if (auto it = emojiMasters_.find(text); it != emojiMasters_.end()) {
    it->second.lastUsed = frame_;
    return it->second.pixels.empty() ? nullptr : &it->second.pixels;
  }
  RgbaImage master;
  std::string error;
  if (auto ahead = preparedMasters_.find(text); ahead != preparedMasters_.end()) {
    master = std::move(ahead->second.pixels);
    error = std::move(ahead->second.error);
    preparedMasters_.erase(ahead);
  } else if (TTF_Font* font = fonts_.emoji(); font && !text.empty()) {
    master = drawEmojiMaster(*font, std::string(text), error);
  }
  if (!error.empty()) log_.warning("emoji '" + std::string(text) + "' cannot be drawn: " + error);
  grew_ = true;
  auto& stored = emojiMasters_.emplace(std::string(text), EmojiMaster{std::move(master), frame_}).first->second;
  return stored.pixels.empty() ? nullptr : &stored.pixels;
}

std::optional<TextureCache::Prepared> TextureCache::takePrepared(const std::string& exactId) {
  auto it = prepared_.find(exactId);
  if (it == prepared_.end()) return std::nullopt;
  Prepared made = std::move(it->second);
  prepared_.erase(it);
  return made;
}

void TextureCache::prepare(std::span<const PictureRequest> requests) {
  EmojiBatch batch;
  std::vector<std::string> ids;   // of the pictures in the batch
  std::vector<std::string> kept;  // store keys of those read back instead
  std::size_t pixels = 0;
  for (const PictureRequest& r : requests) {
    if (!r.key.starts_with(kEmojiPrefix)) continue;
    const std::string_view text = r.key.substr(kEmojiPrefix.size());
    if (text.empty()) continue;
    // The same decisions as emoji() takes below, without taking them: only
    // a first sight is made at once, from the font, when nothing is kept.
    // Most frames show nothing new: an emoji seen before, with no size let
    // go for the budget, is passed over before any id is put together.
    const std::string_view kind = r.silhouette ? "emoji-silhouette|" : "emoji|";
    const auto seen = seenEmoji_.find(std::string(kind) + std::string(text));
    const bool fresh = seen == seenEmoji_.end() || seen->second == frame_;
    if (!fresh && restSizesLetGo_.empty()) continue;
    const int exactW = std::clamp(r.width, 1, kLargestExact), exactH = std::clamp(r.height, 1, kLargestExact);
    std::string exactId = exactIdOf(kind, exactW, exactH, text);
    if (!fresh && !restSizesLetGo_.contains(exactId)) continue;
    if (entries_.contains(exactId) || prepared_.contains(exactId) || std::ranges::count(ids, exactId) > 0) continue;
    if (std::string storeKey = emojiStamp_ + exactId; store_.has(storeKey)) {
      kept.push_back(std::move(storeKey));
      continue;
    }
    batch.pictures.push_back({std::string(text), exactW, exactH, r.silhouette, {}, nullptr});
    ids.push_back(std::move(exactId));
    pixels += static_cast<std::size_t>(exactW) * static_cast<std::size_t>(exactH);
    if (!emojiMasters_.contains(text) && !preparedMasters_.contains(text) &&
        std::ranges::none_of(batch.masters, [&](const EmojiBatch::Master& m) { return m.text == text; }))
      batch.masters.push_back({std::string(text), {}, {}});
  }
  store_.readAhead(kept);
  if (batch.pictures.size() < 2) return;
  // Without the font, the pictures are left to fail as asked for.
  if (!batch.masters.empty() && !fonts_.emoji()) return;
  batch.drawnBefore = [this](std::string_view text) -> const RgbaImage* {
    const auto it = emojiMasters_.find(text);
    return it != emojiMasters_.end() && !it->second.pixels.empty() ? &it->second.pixels : nullptr;
  };
  const std::size_t worth = batch.masters.size() + pixels / kPixelsPerThread;
  const auto threads = static_cast<unsigned>(
      std::max<std::size_t>(1, std::min<std::size_t>({worth, kMostThreads, std::thread::hardware_concurrency()})));
  batch.make(fonts_, threads);
  for (EmojiBatch::Master& m : batch.masters)
    preparedMasters_.insert_or_assign(std::move(m.text), PreparedMaster{std::move(m.pixels), std::move(m.error)});
  for (std::size_t i = 0; i < batch.pictures.size(); ++i) {
    EmojiBatch::Picture& p = batch.pictures[i];
    if (p.holder) prepared_.insert_or_assign(std::move(ids[i]), Prepared{p.made, std::move(p.holder)});
  }
}

CachedTexture TextureCache::emoji(std::string_view text, int width, int height, bool silhouette) {
  const std::string kind = silhouette ? "emoji-silhouette|" : "emoji|";
  const int exactW = std::clamp(width, 1, kLargestExact), exactH = std::clamp(height, 1, kLargestExact);
  std::string exactId = exactIdOf(kind, exactW, exactH, text);
  if (TextureEntry* e = find(exactId)) return e->view;

  // A size asked for on a few frames running is at rest: it gets a picture
  // of its own, drawn without scaling, which is both sharper and cheaper.
  // Sizes in motion make do with the nearest step. An emoji seen for the
  // first time is most likely at rest already, and has to be made anyway.
  const int step = emojiStep(std::max(width, height));
  std::string id = kind + std::to_string(step) + "|" + std::string(text);
  TextureEntry* stepEntry = find(id);
  // Every size asked for on the frame a picture first shows counts as first
  // sight: several sprites may share one picture at different sizes.
  // A size let go for the budget while at rest is made again at once, as it was.
  const bool firstSight = seenEmoji_.try_emplace(kind + std::string(text), frame_).first->second == frame_ ||
                          restSizesLetGo_.erase(exactId) > 0;
  const bool steady = steadySizes_.request(exactId, frame_) && exactBudget_ > 0;
  if (firstSight || steady) {
    std::string storeKey = emojiStamp_ + exactId;
    std::unique_ptr<TextureEntry> entry = fromStore(storeKey);
    const RgbaImage* master = entry ? nullptr : emojiMaster(text);
    if (entry || master) {
      if (!firstSight) --exactBudget_;
      steadySizes_.forget(exactId);
      if (!entry) {
        ++counts_.emojiRasterisations;
        if (std::optional<Prepared> ahead = takePrepared(exactId))
          entry = silhouette ? makeShapeEntry(keepShape(storeKey, std::move(*ahead), exactW, exactH))
                             : makeKeptEntry(storeKey, std::move(*ahead), exactW, exactH);
        else
          entry = silhouette ? makeShapeEntry(keepShape(storeKey, master->resizedAlpha(exactW, exactH), exactW, exactH))
                             : makeKeptEntry(storeKey, master->resized(exactW, exactH));
      }
      if (entry) entry->evictable = true;
      return remember(std::move(exactId), std::move(entry));
    }
  }

  if (stepEntry) return stepEntry->view;
  const std::string storeKey = emojiStamp_ + id;
  if (auto entry = fromStore(storeKey)) return remember(std::move(id), std::move(entry));
  const RgbaImage* master = emojiMaster(text);
  if (!master) return alias(std::move(id), placeholder(), false);
  ++counts_.emojiRasterisations;
  return remember(std::move(id), silhouette
                                     ? makeShapeEntry(keepShape(storeKey, master->resizedAlpha(step, step), step, step))
                                     : makeKeptEntry(storeKey, master->resized(step, step)));
}

CachedTexture TextureCache::text(const TextKey& key) {
  if (key.text.empty() || key.pixelSize <= 0) return {};
  std::string id = textId(key);
  if (TextureEntry* e = find(id)) return e->view;
  const std::string storeKey = textStamps_[key.bold ? 1 : 0] + id;
  if (auto entry = fromStore(storeKey)) {
    entry->evictable = true;
    return remember(std::move(id), std::move(entry));
  }

  TTF_Font* font = fonts_.text(key.pixelSize, key.bold);
  if (!font) return alias(std::move(id), placeholder(), true);
  const SDL_Color color{key.color.r, key.color.g, key.color.b, 255};
  SurfacePtr surface;
  if (key.text.find('\n') != std::string::npos) {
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
    return alias(std::move(id), placeholder(), true);
  }
  if (frame_ < kKeptTextFrames) surface = keepPicture(storeKey, std::move(surface));
  auto entry = makeEntry(std::move(surface));
  if (entry) entry->evictable = true;
  return remember(std::move(id), std::move(entry));
}

CachedTexture TextureCache::disc(int diameter) {
  const int size = std::clamp(diameter, 1, kLargestEmoji);
  std::string id = "disc|" + std::to_string(size);
  if (TextureEntry* e = find(id)) return e->view;
  std::vector<std::uint8_t> alpha(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
  const float radius = static_cast<float>(size) * 0.5f;
  // Only the ring of edge pixels needs a square root: within it a pixel is
  // solid, beyond it clear.
  const float inside = std::max(radius - 0.5f, 0.0f), outside = radius + 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - radius, dy = static_cast<float>(y) + 0.5f - radius;
      const float squared = dx * dx + dy * dy;
      std::uint8_t a = 0;
      if (squared < inside * inside) {
        a = 255;
      } else if (squared < outside * outside) {
        // One pixel of edge, so small dots stay round.
        const float coverage = std::clamp(radius - std::sqrt(squared) + 0.5f, 0.0f, 1.0f);
        a = static_cast<std::uint8_t>(coverage * 255.0f + 0.5f);
      }
      alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)] = a;
    }
  auto entry = makeShapeEntry(CoverageShape(std::move(alpha), size, size));
  if (entry) entry->evictable = true;
  return remember(std::move(id), std::move(entry));
}

void TextureCache::endFrame() {
  // What was made ahead and not asked for after all.
  preparedMasters_.clear();
  prepared_.clear();
  store_.endFrame();
  steadySizes_.endFrame(frame_);
  steadyTints_.endFrame(frame_);
  ++frame_;
  exactBudget_ = kMadePerFrame;
  tintBudget_ = kMadePerFrame;
  std::erase_if(entries_, [&](const auto& item) {
    const TextureEntry& e = *item.second;
    return e.evictable && frame_ - e.lastUsed > kKeepFrames;
  });
  if (grew_) keepWithinBudget();
}

namespace {

std::size_t surfaceBytes(const SDL_Surface& s) {
  return static_cast<std::size_t>(s.w) * static_cast<std::size_t>(s.h) * 4;
}

std::size_t entryBytes(const TextureEntry& e) {
  std::size_t bytes = e.texture || e.pixels || !e.shape.empty() ? e.bytes : 0;
  // On a software target a texture is made for SDL to stretch or turn the
  // picture: a second copy of it.
  if (e.texture && (e.pixels || !e.shape.empty())) bytes += e.bytes;
  for (const auto& [tint, copy] : e.tinted) bytes += surfaceBytes(*copy);
  return bytes;
}

}  // namespace

std::size_t TextureCache::heldBytes() const {
  std::size_t bytes = 0;
  for (const auto& [id, entry] : entries_) bytes += entryBytes(*entry);
  for (const auto& [text, master] : emojiMasters_) bytes += master.pixels.byteSize();
  return bytes;
}

namespace {

// Once as much as the budget holds has been let go, pictures come and go
// for as long as the game runs, most of them between a few and a few
// hundred kilobytes. Kept in the heap, those let go leave holes the next
// ones do not fit, so the process grew with the levels played though what
// it held did not; mapped on their own, each goes back to the system when
// let go, for the price of a few page faults when one is made. The
// allocator would also raise these limits after each large block freed,
// keeping ever more. This is for the whole process, and only from then on:
// start-up and a single screen larger than the budget, which only make
// pictures, keep the heap's faster way.
void handLargeBlocksBack() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 64 << 10);
  mallopt(M_TRIM_THRESHOLD, 1 << 20);
#endif
}

}  // namespace

void TextureCache::keepWithinBudget() {
  grew_ = false;
  std::size_t held = heldBytes();
  if (held <= budget_) return;
  const std::size_t before = held;
  // Oldest first; a picture drawn on the frame that just ended is on screen
  // and stays. Masters are only read while a size is made, so they go
  // before the pictures made from them.
  struct Candidate {
    std::uint64_t lastUsed;
    bool master;
    std::string_view id;
    std::size_t bytes;
  };
  std::vector<Candidate> candidates;
  const std::uint64_t current = frame_ - 1;
  for (const auto& [id, entry] : entries_)
    if (entry->lastUsed < current)
      if (const std::size_t bytes = entryBytes(*entry)) candidates.push_back({entry->lastUsed, false, id, bytes});
  for (const auto& [text, master] : emojiMasters_)
    if (master.lastUsed < current && !master.pixels.empty())
      candidates.push_back({master.lastUsed, true, text, master.pixels.byteSize()});
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    return a.lastUsed != b.lastUsed ? a.lastUsed < b.lastUsed : a.master > b.master;
  });
  std::vector<std::string> goneEntries, goneMasters;
  for (const Candidate& c : candidates) {
    if (held <= budget_) break;
    held -= c.bytes;
    (c.master ? goneMasters : goneEntries).emplace_back(c.id);
    ++counts_.evictions;
  }
  for (const std::string& id : goneEntries) {
    if (id.find("|exact|") != std::string::npos) restSizesLetGo_.insert(id);
    entries_.erase(id);
  }
  for (const std::string& text : goneMasters) emojiMasters_.erase(text);
  if (!handsBlocksBack_ && (letGo_ += before - held) >= budget_) {
    handsBlocksBack_ = true;
    handLargeBlocksBack();
  }
}

TextureCache::Stats TextureCache::stats() const {
  Stats s = counts_;
  for (const auto& [id, entry] : entries_)
    if (entry->texture || entry->pixels || !entry->shape.empty()) ++s.textures;
  s.bytes = heldBytes();
  return s;
}

}  // namespace eng
