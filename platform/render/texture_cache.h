// Every picture the renderer draws, made once and kept: image files decoded
// once, emoji rasterised once per picture and size, text rasterised once
// per text, size, colour and weight. Anything that cannot be made is
// reported once and replaced by a visible placeholder.
//
// For a software target the cache also keeps each picture's pixels, and
// run-length coded copies with a steady tint baked in: SDL blits those many
// times faster than it blends a tinted texture, which keeps headless frames
// of a full board well inside the frame budget. White shapes (silhouettes,
// discs) keep only their coverage, which the renderer paints itself.
//
// The decoded pictures are kept under a byte budget: past it, those not
// drawn for the longest are let go at the end of a frame and made again
// when next drawn (from the picture folder, the font or the asset file),
// so a long session does not hold every picture it ever showed. Once as
// much as the budget has been let go, large blocks are handed back to the
// system as soon as they are freed (see handLargeBlocksBack).
//
// Given a folder, what is made from the fonts (emoji at each size, and the
// text of the first two seconds) is also kept there for the next launch, so
// that its first frame reads them back instead of rasterising again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/color.h"
#include "platform/base/log.h"
#include "platform/render/picture_store.h"
#include "platform/render/rgba_image.h"
#include "platform/render/shape_fill.h"
#include "platform/render/steady_requests.h"
#include "platform/resources/resources.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace eng {

class FontLibrary;
struct TextureEntry;
struct SurfaceDeleter;

// A picture in the cache; valid until the cache lets it go (text and exact
// sizes not drawn for two seconds), so hold it for one frame only.
struct CachedTexture {
  TextureEntry* entry = nullptr;  // null: nothing to draw (empty text)
  int width = 0;
  int height = 0;
  bool placeholder = false;
  // Tells pictures apart for as long as the cache lives, even where one
  // takes the memory another was let go from.
  std::uint64_t id = 0;

  explicit operator bool() const { return entry != nullptr; }
};

enum class TextAlign { Left, Center, Right };

// A sprite's picture as a frame is about to ask for it (see
// TextureCache::sprite).
struct PictureRequest {
  std::string_view key;
  int width = 0;
  int height = 0;
  bool silhouette = false;
};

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

  // What pictures may hold when nothing else is said: about what the
  // largest boards show at 1080x1920, with room for the next screen.
  static constexpr std::size_t kDefaultBudget = std::size_t{24} << 20;

  // software: the renderer draws into memory (see above). pictureFolder:
  // where pictures are kept between runs; none when empty. budgetBytes:
  // the decoded pictures held past the end of a frame (those drawn on it
  // are kept whatever they take).
  TextureCache(SDL_Renderer* renderer, FontLibrary& fonts, std::filesystem::path assetDir, Log& log, bool software,
               std::filesystem::path pictureFolder = {}, std::size_t budgetBytes = kDefaultBudget);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // A sprite's picture for drawing pixelSize pixels on its longer side.
  // Image files ignore the size. An emoji is made at exactly the sizes it is
  // asked for on the frame it first shows, and at any size it is held at for a few
  // frames (a few new ones per frame at most); while its size keeps
  // changing it is served from size steps about 9% apart, so a scale
  // animation does not rasterise on every frame. A silhouette is the
  // picture's shape in white, to be tinted.
  CachedTexture sprite(std::string_view key, int pixelSize, bool silhouette = false);
  // The same for a sprite stretched to pixelWidth x pixelHeight: an emoji's
  // exact pictures are made in that shape, so that a wide panel cut from a
  // square emoji is copied as made instead of scaled on every frame. Its
  // steps stay square, for the longer side.
  CachedTexture sprite(std::string_view key, int pixelWidth, int pixelHeight, bool silhouette);
  CachedTexture text(const TextKey& key);
  // Makes ahead, side by side on a few threads, the emoji pictures that
  // these requests, asked for next on this frame, will need made: those
  // seen for the first time and not kept from an earlier run; and reads
  // those kept all at once (see PictureStore::readAhead). The requests are
  // then answered exactly as without this, only sooner. A frame that needs
  // fewer than two new pictures is left to make them as asked.
  void prepare(std::span<const PictureRequest> requests);
  // A white disc with a soft edge, this many pixels across: particles
  // without a picture and the corners of rounded panels.
  CachedTexture disc(int diameter);
  CachedTexture placeholder();

  // The SDL texture of a picture, made on first use for a software target.
  SDL_Texture* texture(const CachedTexture& picture);
  // Software targets only: a run-length coded copy of the picture with the
  // tint (0xRRGGBBAA) multiplied in, for a plain blit. Made at once for the
  // first tint a picture is drawn in and for no tint; null for another tint
  // until it has held for a few frames, for shapes and for other targets.
  SDL_Surface* blitSource(const CachedTexture& picture, std::uint32_t tint);
  // Software targets only: a picture that is a white shape (a silhouette, a
  // disc), which the renderer paints in its tint itself; null for other
  // pictures and targets.
  const CoverageShape* shape(const CachedTexture& picture) const;

  // For a picture whose pixels change while it is shown (a clip playing):
  // says that they did, after they were written, so that what shows it is
  // painted again; its tinted and GPU copies are made afresh.
  void pixelsChanged(const CachedTexture& picture);
  // How many times the picture's pixels changed since it was made.
  std::uint64_t revision(const CachedTexture& picture) const;

  // Marks the end of a frame; text and exact sizes not drawn for a while are
  // let go, so a counting label does not pile up textures, and past the
  // budget the pictures drawn longest ago.
  void endFrame();
  // Starts saving the pictures made since the last save now, on a worker:
  // for the end of a run (see PictureStore::saveInBackground).
  void savePicturesNow() { store_.saveInBackground(); }

  struct Stats {
    std::size_t textures = 0;
    std::size_t bytes = 0;  // decoded pictures as RGBA, their tinted and SDL copies, and the emoji masters
    int evictions = 0;      // pictures let go to stay within the budget
    int fileLoads = 0;
    int emojiRasterisations = 0;
    int textRasterisations = 0;
    int storedLoads = 0;  // pictures read back from the picture folder instead
  };
  Stats stats() const;

  // The emoji size step that serves a request of pixelSize pixels.
  static int emojiStep(int pixelSize);

 private:
  CachedTexture image(std::string_view key, bool silhouette);
  CachedTexture emoji(std::string_view text, int width, int height, bool silhouette);
  CachedTexture remember(std::string id, std::unique_ptr<TextureEntry> entry);
  CachedTexture alias(std::string id, const CachedTexture& of, bool evictable);
  TextureEntry* find(const std::string& id);
  std::unique_ptr<TextureEntry> makeEntry(const RgbaImage& image);
  // A white picture given by its alpha; software targets keep only that.
  std::unique_ptr<TextureEntry> makeShapeEntry(CoverageShape shape);
  std::unique_ptr<TextureEntry> makeEntry(std::unique_ptr<SDL_Surface, SurfaceDeleter> surface);
  const RgbaImage* emojiMaster(std::string_view text);
  // The picture made ahead (see prepare) for this exact id, if any.
  // ARGB words for a picture, coverage for a silhouette.
  using Prepared = PictureStore::Bytes;
  std::optional<Prepared> takePrepared(const std::string& exactId);
  // Lets go of the pictures drawn longest ago (none drawn on the frame that
  // just ended) until what is held fits the budget.
  void keepWithinBudget();
  std::size_t heldBytes() const;
  // The picture kept from an earlier run under the key; null when there is
  // none or it is damaged.
  std::unique_ptr<TextureEntry> fromStore(const std::string& key);
  // What was just made, kept for the next launch and handed on.
  CoverageShape keepShape(const std::string& key, std::vector<std::uint8_t> alpha, int width, int height);
  CoverageShape keepShape(const std::string& key, PictureStore::Bytes alpha, int width, int height);
  std::unique_ptr<TextureEntry> makeKeptEntry(const std::string& key, const RgbaImage& image);
  std::unique_ptr<TextureEntry> makeKeptEntry(const std::string& key, PictureStore::Bytes argb, int width, int height);
  std::unique_ptr<SDL_Surface, SurfaceDeleter> keepPicture(const std::string& key,
                                                           std::unique_ptr<SDL_Surface, SurfaceDeleter> surface);

  SDL_Renderer* renderer_;
  FontLibrary& fonts_;
  Resources resources_;
  Log& log_;
  bool software_;
  std::map<std::string, std::unique_ptr<TextureEntry>, std::less<>> entries_;
  // The emoji as the font draws it, squared; every size is made from it.
  struct EmojiMaster {
    RgbaImage pixels;
    std::uint64_t lastUsed = 0;
  };
  std::map<std::string, EmojiMaster, std::less<>> emojiMasters_;
  // Made ahead for this frame and not asked for yet: masters by their text
  // (with why one could not be drawn), pictures by their exact id. What the
  // frame did not ask for after all goes at its end.
  struct PreparedMaster {
    RgbaImage pixels;
    std::string error;
  };
  std::map<std::string, PreparedMaster, std::less<>> preparedMasters_;
  std::map<std::string, Prepared, std::less<>> prepared_;
  std::size_t budget_;
  bool grew_ = false;  // something was made since the budget was last checked
  // Bytes let go for the budget, until they reach it: see handLargeBlocksBack.
  std::size_t letGo_ = 0;
  bool handsBlocksBack_ = false;
  // The frame each emoji (and each silhouette) was first drawn on.
  std::map<std::string, std::uint64_t, std::less<>> seenEmoji_;
  // Exact sizes let go for the budget, made again at once when asked for.
  std::set<std::string, std::less<>> restSizesLetGo_;
  std::unique_ptr<TextureEntry> placeholder_;
  SteadyRequests steadySizes_;
  SteadyRequests steadyTints_;
  // New exact-size emoji and tinted copies allowed per frame, so a screen
  // full of new pictures spreads the work over a few frames.
  static constexpr int kMadePerFrame = 6;
  int exactBudget_ = kMadePerFrame;
  int tintBudget_ = kMadePerFrame;
  std::uint64_t frame_ = 0;
  std::uint64_t lastId_ = 0;
  Stats counts_;
  PictureStore store_;
  // Stamps of the font files, so that a new font never serves old pictures.
  std::string emojiStamp_;
  std::string textStamps_[2];  // regular, bold
};

}  // namespace eng
