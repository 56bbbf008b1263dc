#include "platform/render/emoji_batch.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>

#include "platform/render/font_library.h"
#include "platform/render/resize_work.h"
#include "platform/render/run_together.h"
#include "platform/render/sdl_surface.h"

namespace eng {

namespace {

RgbaImage squared(const RgbaImage& image) {
  const int side = std::max(image.width(), image.height());
  RgbaImage out(side, side);
  const int ox = (side - image.width()) / 2, oy = (side - image.height()) / 2;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) out.at(x + ox, y + oy) = image.at(x, y);
  return out;
}

// Rows of a resize shared out as one piece of work: small enough that the
// threads finish close together, large enough that taking one costs little.
constexpr std::size_t kBandPixels = std::size_t{16} << 10;

// Hands out the indices below a count, each once, to whichever thread asks;
// then lets every thread wait until all that were handed out are done.
// Only a thread that took an index can hold the others up, and it is
// running, so waiting never blocks for good, however few threads run.
class Handout {
 public:
  explicit Handout(std::size_t count) : count_(count) {}
  std::optional<std::size_t> take() {
    const std::size_t i = next_.fetch_add(1);
    return i < count_ ? std::optional(i) : std::nullopt;
  }
  void done() {
    if (done_.fetch_add(1) + 1 == count_) done_.notify_all();
  }
  bool allTaken() const { return next_.load() >= count_; }
  void waitForAll() {
    for (std::size_t seen = done_.load(); seen < count_; seen = done_.load()) done_.wait(seen);
  }

 private:
  std::size_t count_;
  std::atomic<std::size_t> next_{0};
  std::atomic<std::size_t> done_{0};
};

// Lets go of what SDL keeps for a thread (its error text) when the work on
// it ends: SDL does that by itself only for threads it started.
struct ThreadCleanup {
  bool helper;
  ~ThreadCleanup() {
    if (helper) SDL_TLSCleanup();
  }
};

}  // namespace

RgbaImage drawEmojiMaster(TTF_Font& font, const std::string& text, std::string& error) {
  SurfacePtr glyph(TTF_RenderUTF8_Blended(&font, text.c_str(), SDL_Color{255, 255, 255, 255}));
  FontLibrary::forgetDrawnGlyphs(&font);
  if (!glyph) {
    error = TTF_GetError();
    return {};
  }
  std::optional<RgbaImage> pixels = imageFromSurface(*glyph);
  return pixels ? squared(*pixels) : RgbaImage{};
}

void EmojiBatch::make(FontLibrary& fonts, unsigned threads) {
  TTF_Font* ownFace = fonts.emoji();
  std::vector<std::optional<ResizeWork>> resizes(pictures.size());
  // The bands follow from the sizes alone, so they are known before any
  // master is drawn; those of a picture without one are passed over.
  struct Band {
    std::size_t picture;
    int from, to;
  };
  std::vector<Band> bands;
  const auto kindOf = [](const Picture& p) {
    return p.silhouette ? ResizeWork::Result::Alpha : ResizeWork::Result::Argb;
  };
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const Picture& p = pictures[i];
    if (p.width < 1 || p.height < 1) continue;
    const int rows = static_cast<int>(std::max<std::size_t>(1, kBandPixels / static_cast<std::size_t>(p.width)));
    for (int from = 0; from < p.height; from += rows) bands.push_back({i, from, std::min(p.height, from + rows)});
  }

  Handout drawing(ownFace ? masters.size() : 0), planning(pictures.size()), resizing(bands.size());
  // SDL shares one description per pixel format between all surfaces in
  // it, made with the first and let go with the last; holding it here
  // keeps the threads' surfaces from making and letting it go among them.
  const std::unique_ptr<SDL_PixelFormat, void (*)(SDL_PixelFormat*)> format(SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888),
                                                                            SDL_FreeFormat);
  const std::thread::id caller = std::this_thread::get_id();
  runTogether(threads, [&](unsigned index) {
    const ThreadCleanup cleanup{std::this_thread::get_id() != caller};
    {
      FontLibrary::FontPtr face;
      TTF_Font* font = ownFace;
      if (index > 0 && !drawing.allTaken()) {
        face = fonts.emojiFace();
        font = face.get();
      }
      if (font)
        while (const auto i = drawing.take()) {
          Master& m = masters[*i];
          m.pixels = drawEmojiMaster(*font, m.text, m.error);
          drawing.done();
        }
    }
    drawing.waitForAll();
    while (const auto i = planning.take()) {
      const Picture& p = pictures[*i];
      const RgbaImage* source = drawnBefore ? drawnBefore(p.text) : nullptr;
      for (const Master& m : masters)
        if (!source && m.text == p.text && !m.pixels.empty()) source = &m.pixels;
      if (source) resizes[*i].emplace(*source, p.width, p.height, kindOf(p));
      planning.done();
    }
    planning.waitForAll();
    while (const auto i = resizing.take()) {
      const Band& b = bands[*i];
      if (resizes[b.picture]) resizes[b.picture]->makeRows(b.from, b.to);
      resizing.done();
    }
  });
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    if (!resizes[i]) continue;
    auto made = std::make_shared<const std::vector<std::uint8_t>>(resizes[i]->takeBytes());
    pictures[i].made = *made;
    pictures[i].holder = std::move(made);
  }
}

}  // namespace eng
