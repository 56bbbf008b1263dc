// What the texture cache makes, how often, and what it does when a file or
// font is missing.
#include "platform/render/texture_cache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>

#include "platform/render/png_file.h"
#include "render_test_support.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

class TextureCacheTest : public ::testing::Test {
 protected:
  explicit TextureCacheTest(RendererSettings settings = {}) : headless({64, 64}, std::move(settings)) {}
  void SetUp() override { ASSERT_TRUE(headless.renderer); }
  TextureCache& cache() { return headless.renderer->textures(); }

  testing::HeadlessRenderer headless;
};

TEST_F(TextureCacheTest, EmojiAreMadeAtTheirSizeAndInStepsWhileTheSizeChanges) {
  const CachedTexture apple = cache().sprite("emoji:🍎", 150);
  EXPECT_FALSE(apple.placeholder);
  EXPECT_EQ(apple.width, 150) << "first seen: made at its size";
  EXPECT_EQ(apple.width, apple.height) << "emoji are squared";
  // A scale animation asks for a new size on every frame: steps serve it.
  for (int frame = 0; frame < 30; ++frame) {
    EXPECT_GE(cache().sprite("emoji:🍎", 151 + frame).width, 151 + frame);
    cache().endFrame();
  }
  const int duringAnimation = cache().stats().emojiRasterisations;
  EXPECT_LE(duringAnimation, 1 + 4) << "a handful of steps, not one picture per frame";
  // Held at its final size, it gets a picture of exactly that size, once.
  int width = 0;
  for (int frame = 0; frame < 5; ++frame) {
    width = cache().sprite("emoji:🍎", 180).width;
    cache().endFrame();
  }
  EXPECT_EQ(width, 180);
  EXPECT_EQ(cache().stats().emojiRasterisations, duringAnimation + 1);
  cache().sprite("emoji:🍎", 180, true);
  EXPECT_EQ(cache().stats().emojiRasterisations, duringAnimation + 2) << "a silhouette is a picture of its own";

  // A wide panel cut from a square emoji is made in its own shape, as large
  // as a frame if need be, and kept as a shape to paint.
  const CachedTexture panel = cache().sprite("emoji:⬜", 1166, 374, true);
  EXPECT_EQ(panel.width, 1166);
  EXPECT_EQ(panel.height, 374);
  ASSERT_NE(cache().shape(panel), nullptr);
  EXPECT_EQ(cache().shape(panel)->height(), 374);
  EXPECT_EQ(cache().sprite("emoji:⬜", 1166, 374, true).id, panel.id) << "and made once";
}

TEST_F(TextureCacheTest, TintedCopiesForBlittingAreMadeOnlyForSteadyTints) {
  const CachedTexture star = cache().sprite("emoji:⭐", 64);
  EXPECT_EQ(cache().blitSource(star, 0x00000000), nullptr) << "invisible: nothing to blit";
  EXPECT_NE(cache().blitSource(star, 0xff0000ff), nullptr) << "the first tint: at once";
  EXPECT_NE(cache().blitSource(star, 0xffffffff), nullptr) << "untinted: at once";
  // A fade changes the tint on every frame: no copies.
  for (std::uint32_t alpha = 250; alpha > 200; alpha -= 10) {
    EXPECT_EQ(cache().blitSource(star, 0xffffff00 | alpha), nullptr);
    cache().endFrame();
  }
  // A tint that holds gets its copy after a few frames.
  SDL_Surface* steady = nullptr;
  for (int frame = 0; frame < 4 && !steady; ++frame) {
    steady = cache().blitSource(star, 0x4a5878ff);
    cache().endFrame();
  }
  EXPECT_NE(steady, nullptr);
}

TEST(TextureCacheSteps, StepsCoverEverySizeWithinTenPercent) {
  int previous = 0;
  for (int size = 8; size <= 1024; ++size) {
    const int step = TextureCache::emojiStep(size);
    EXPECT_GE(step, size);
    EXPECT_LE(step, static_cast<int>(size * 1.1) + 1) << size;
    EXPECT_GE(step, previous);
    previous = step;
  }
  EXPECT_EQ(TextureCache::emojiStep(5000), 1024);
  EXPECT_EQ(TextureCache::emojiStep(0), 8);
}

TEST_F(TextureCacheTest, MissingPictureIsReportedOnceAndDrawnAsPlaceholder) {
  LogCapture capture(headless.log);
  for (int i = 0; i < 3; ++i) {
    const CachedTexture tex = cache().sprite("Images/no_such_picture", 100);
    EXPECT_TRUE(tex.placeholder);
    EXPECT_NE(cache().texture(tex), nullptr);
  }
  EXPECT_EQ(capture.count("no_such_picture"), 1u);
  EXPECT_EQ(cache().stats().fileLoads, 1);
}

TEST_F(TextureCacheTest, TextIsKeptWhileDrawnAndReleasedWhenNot) {
  const TextKey steady{"Level 1", 40};
  const TextKey counting{"IQ 101", 40};
  EXPECT_FALSE(cache().text(steady).placeholder);
  cache().text(counting);
  const std::size_t both = cache().stats().textures;
  for (int frame = 0; frame < 200; ++frame) {
    cache().text(steady);
    cache().endFrame();
  }
  EXPECT_EQ(cache().stats().textures, both - 1);
  EXPECT_EQ(cache().stats().textRasterisations, 2) << "the steady label is never made again";
  EXPECT_FALSE(cache().text({"", 40})) << "empty text draws nothing";
}

// A session that shows more pictures than the budget holds, one a frame.
class TextureCacheUnderBudget : public ::testing::Test {
 protected:
  static constexpr std::size_t kBudget = std::size_t{400} << 10;
  static RendererSettings budgeted(const std::filesystem::path& assets) {
    RendererSettings settings;
    settings.assetDir = assets;
    settings.pictureBudget = kBudget;
    return settings;
  }
  void SetUp() override {
    RgbaImage panel(200, 200);
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) panel.at(x, y) = {90, static_cast<std::uint8_t>(y), 200, 255};
    ASSERT_TRUE(savePng(panel, assets / "Images/panel.png", headless.log));
    ASSERT_TRUE(headless.renderer);
  }
  TextureCache& cache() { return headless.renderer->textures(); }

  testing::TempDir assets;
  testing::HeadlessRenderer headless{{64, 64}, budgeted(assets.path())};
};

TEST_F(TextureCacheUnderBudget, PicturesDrawnLongestAgoAreLetGoAndMadeAgainWhenShownAgain) {
  // Each picture is 200x200, 160 kB (an emoji's master aside).
  const char* const keys[] = {"Images/panel", "emoji:🍎", "emoji:⭐", "emoji:🍌", "emoji:🍇", "emoji:🍒", "emoji:🍋"};
  std::vector<CachedTexture> shown;
  for (const char* key : keys) {
    shown.push_back(cache().sprite(key, 200));
    ASSERT_FALSE(shown.back().placeholder) << key;
    ASSERT_EQ(shown.back().width, 200) << key;
    cache().endFrame();
    EXPECT_LE(cache().stats().bytes, kBudget) << key;
  }
  EXPECT_GT(cache().stats().evictions, 0);
  EXPECT_EQ(cache().sprite(keys[6], 200).id, shown[6].id) << "what the last frame drew is kept";

  // Let go, the pictures are made again when shown, as they were, at once.
  const int loads = cache().stats().fileLoads;
  const CachedTexture image = cache().sprite(keys[0], 200);
  EXPECT_FALSE(image.placeholder);
  EXPECT_NE(image.id, shown[0].id);
  EXPECT_EQ(cache().stats().fileLoads, loads + 1) << "the image file is read again";
  const int made = cache().stats().emojiRasterisations;
  const CachedTexture emoji = cache().sprite(keys[1], 200);
  EXPECT_FALSE(emoji.placeholder);
  EXPECT_EQ(emoji.width, 200);
  EXPECT_NE(emoji.id, shown[1].id);
  EXPECT_EQ(cache().stats().emojiRasterisations, made + 1);
}

class TextureCacheWithoutFonts : public TextureCacheTest {
 protected:
  TextureCacheWithoutFonts()
      : TextureCacheTest(RendererSettings{{}, {"missing/regular.ttf", "missing/bold.ttf", "missing/emoji.ttf"}}) {}
};

TEST_F(TextureCacheWithoutFonts, TextAndEmojiBecomePlaceholdersWithOneWarningPerFont) {
  LogCapture capture(headless.log);
  for (int size : {20, 30, 40}) {
    EXPECT_TRUE(cache().text({"Hello", size}).placeholder);
    EXPECT_TRUE(cache().sprite("emoji:🍎", size * 4).placeholder);
  }
  EXPECT_EQ(capture.count("regular.ttf"), 1u);
  EXPECT_EQ(capture.count("emoji.ttf"), 1u);
}

// A software picture's pixels, row after row; empty for none.
std::vector<std::uint8_t> surfacePixels(SDL_Surface* surface) {
  if (!surface || SDL_LockSurface(surface) != 0) return {};
  std::vector<std::uint8_t> out;
  for (int y = 0; y < surface->h; ++y) {
    const auto* row =
        static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    out.insert(out.end(), row, row + surface->w * 4);
  }
  SDL_UnlockSurface(surface);
  return out;
}

// Launches over one picture folder: a first that makes, later ones that read
// back.
class TextureCacheKeptPictures : public ::testing::Test {
 protected:
  // What a launch draws: an emoji, a silhouette and a label, their pixels
  // and how they came about.
  struct Launch {
    std::vector<std::uint8_t> colour, shape, text;
    int made = 0;
    int readBack = 0;
    bool placeholders = false;
  };

  Launch launch(const std::filesystem::path& pictures) {
    RendererSettings settings;
    settings.fonts = fonts;
    settings.pictureCache = pictures;
    testing::HeadlessRenderer headless({64, 64}, std::move(settings));
    EXPECT_TRUE(headless.renderer);
    if (!headless.renderer) return {};
    LogCapture capture(headless.log);
    TextureCache& cache = headless.renderer->textures();
    Launch drawn;
    const CachedTexture apple = cache.sprite("emoji:🍎", 150);
    const CachedTexture circle = cache.sprite("emoji:⚪", 300, true);
    const CachedTexture label = cache.text({"Level 12", 40});
    drawn.placeholders = apple.placeholder || circle.placeholder || label.placeholder;
    drawn.colour = pixels(cache.blitSource(apple, 0xffffffff));
    drawn.text = pixels(cache.blitSource(label, 0xffffffff));
    if (const CoverageShape* s = cache.shape(circle)) drawn.shape.assign(s->coverage().begin(), s->coverage().end());
    drawn.made = cache.stats().emojiRasterisations + cache.stats().textRasterisations;
    drawn.readBack = cache.stats().storedLoads;
    headless.renderer.reset();
    lines = capture.lines();
    return drawn;
  }

  static std::vector<std::uint8_t> pixels(SDL_Surface* surface) { return surfacePixels(surface); }

  testing::TempDir temp;
  FontFiles fonts = FontFiles::systemDefaults();
  std::vector<LogLine> lines;
};

TEST_F(TextureCacheKeptPictures, ALaterLaunchReadsThePicturesBackWithoutTheFonts) {
  const Launch first = launch(temp / "pictures");
  EXPECT_FALSE(first.placeholders);
  EXPECT_EQ(first.made, 3);
  EXPECT_EQ(first.readBack, 0);
  ASSERT_FALSE(first.colour.empty());
  ASSERT_FALSE(first.shape.empty());
  ASSERT_FALSE(first.text.empty());

  const Launch second = launch(temp / "pictures");
  EXPECT_EQ(second.made, 0) << "nothing rasterised again";
  EXPECT_EQ(second.readBack, 3);
  EXPECT_EQ(second.colour, first.colour);
  EXPECT_EQ(second.shape, first.shape);
  EXPECT_EQ(second.text, first.text);
  EXPECT_TRUE(lines.empty());

  const Launch without = launch({});
  EXPECT_EQ(without.made, 3) << "without a folder every launch makes its pictures";
  EXPECT_EQ(without.colour, first.colour);
}

TEST_F(TextureCacheKeptPictures, ANewFontFileIsNeverServedPicturesOfTheOld) {
  // Copies of the fonts, so that one can change between launches.
  FontFiles copies{temp / "regular.ttf", temp / "bold.ttf", temp / "emoji.ttf"};
  std::filesystem::copy_file(fonts.regular, copies.regular);
  std::filesystem::copy_file(fonts.bold, copies.bold);
  std::filesystem::copy_file(fonts.emoji, copies.emoji);
  fonts = copies;
  const struct {
    std::filesystem::path changed;
    int remade;  // of the emoji, the silhouette and the label
  } cases[] = {{copies.emoji, 2}, {copies.regular, 1}, {copies.bold, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.changed.filename().string());
    const std::filesystem::path pictures = temp / ("pictures-" + c.changed.stem().string());
    const Launch first = launch(pictures);
    std::filesystem::last_write_time(c.changed, std::filesystem::last_write_time(c.changed) + std::chrono::seconds(2));
    const Launch second = launch(pictures);
    EXPECT_EQ(second.made, c.remade);
    EXPECT_EQ(second.readBack, 3 - c.remade);
    EXPECT_EQ(second.colour, first.colour);
    EXPECT_EQ(second.text, first.text);
  }
}

TEST_F(TextureCacheKeptPictures, AFolderThatCannotBeWrittenOnlyCostsTheSpeedUp) {
  std::ofstream(temp / "not a folder") << "a file in the way";
  const Launch first = launch(temp / "not a folder" / "pictures");
  EXPECT_FALSE(first.placeholders);
  ASSERT_FALSE(first.colour.empty());
  EXPECT_EQ(lines.size(), 1u) << "one line on the log";
  const Launch second = launch(temp / "not a folder" / "pictures");
  EXPECT_EQ(second.made, 3);
  EXPECT_EQ(second.colour, first.colour);
}

// A frame's new pictures made ahead, side by side, against the same frames
// answered one request at a time: the same pictures, sizes, counts and
// kept pictures, whatever goes wrong.
class TextureCacheMadeAhead : public ::testing::Test {
 protected:
  struct Drawn {
    std::vector<std::vector<std::uint8_t>> pictures;  // each request's colours, or coverage for a silhouette
    std::vector<std::pair<int, int>> sizes;
    std::vector<bool> placeholders;
    TextureCache::Stats stats;
    std::size_t warnings = 0;
  };
  using Frame = std::vector<PictureRequest>;

  // Draws the frames, each made ahead first when asked to. Before them, an
  // apple opens the emoji font, after which `beforeFrames` runs.
  Drawn draw(const std::vector<Frame>& toDraw, bool ahead, const std::filesystem::path& pictures = {},
             const std::function<void()>& beforeFrames = {}) {
    RendererSettings settings;
    settings.fonts = fonts;
    settings.pictureCache = pictures;
    testing::HeadlessRenderer headless({64, 64}, std::move(settings));
    EXPECT_TRUE(headless.renderer);
    if (!headless.renderer) return {};
    LogCapture capture(headless.log);
    TextureCache& cache = headless.renderer->textures();
    Drawn drawn;
    cache.sprite("emoji:🍎", 40);
    cache.endFrame();
    if (beforeFrames) beforeFrames();
    for (const Frame& frame : toDraw) {
      if (ahead) cache.prepare(frame);
      for (const PictureRequest& r : frame) {
        const CachedTexture picture = cache.sprite(r.key, r.width, r.height, r.silhouette);
        drawn.sizes.emplace_back(picture.width, picture.height);
        drawn.placeholders.push_back(picture.placeholder);
        if (const CoverageShape* shape = cache.shape(picture))
          drawn.pictures.emplace_back(shape->coverage().begin(), shape->coverage().end());
        else
          drawn.pictures.push_back(surfacePixels(cache.blitSource(picture, 0xffffffff)));
      }
      cache.endFrame();
    }
    drawn.stats = cache.stats();
    drawn.warnings = capture.lines().size();
    return drawn;
  }

  static void expectSame(const Drawn& ahead, const Drawn& one) {
    ASSERT_EQ(ahead.pictures.size(), one.pictures.size());
    for (std::size_t i = 0; i < one.pictures.size(); ++i) {
      SCOPED_TRACE("request " + std::to_string(i));
      EXPECT_EQ(ahead.sizes[i], one.sizes[i]);
      EXPECT_EQ(ahead.placeholders[i], one.placeholders[i]);
      EXPECT_TRUE(ahead.pictures[i] == one.pictures[i]) << "the same pixels";
    }
    EXPECT_EQ(ahead.stats.textures, one.stats.textures);
    EXPECT_EQ(ahead.stats.bytes, one.stats.bytes);
    EXPECT_EQ(ahead.stats.emojiRasterisations, one.stats.emojiRasterisations);
    EXPECT_EQ(ahead.stats.storedLoads, one.stats.storedLoads);
    EXPECT_EQ(ahead.stats.evictions, one.stats.evictions);
    EXPECT_EQ(ahead.warnings, one.warnings);
  }

  // A first screen: emoji new and old, one at two sizes, silhouettes large
  // and stretched, the same request twice, a picture file; then a frame
  // with the apple at a new size (a step, not a first sight) and one new emoji.
  const std::vector<Frame> frames{{{"emoji:🍎", 150, 150},
                                   {"emoji:🐝", 144, 144},
                                   {"emoji:🐝", 64, 64},
                                   {"emoji:⚪", 936, 936, true},
                                   {"emoji:⚪", 936, 936, true},
                                   {"emoji:⬜", 1166, 374, true},
                                   {"emoji:🥚", 187, 187},
                                   {"Images/no_such_picture", 100, 100},
                                   {"emoji:🐔", 84, 84, true}},
                                  {{"emoji:🍎", 150, 150}, {"emoji:🍎", 171, 171}, {"emoji:🦋", 120, 120}}};

  testing::TempDir temp;
  FontFiles fonts = FontFiles::systemDefaults();
};

TEST_F(TextureCacheMadeAhead, GivesWhatMakingThemAsAskedGives) {
  const Drawn one = draw(frames, false, temp / "one");
  const Drawn ahead = draw(frames, true, temp / "ahead");
  EXPECT_EQ(one.stats.emojiRasterisations, 1 + 7 + 2) << "the apple; the first screen's; a step and the butterfly";
  expectSame(ahead, one);
  // What was kept is found under the keys that one at a time looks for.
  const Drawn later = draw(frames, false, temp / "ahead");
  EXPECT_EQ(later.stats.emojiRasterisations, 0);
  EXPECT_EQ(later.pictures, one.pictures);
}

TEST_F(TextureCacheMadeAhead, FallsBackToWhatIsAtHand) {
  const struct {
    const char* name;
    FontFiles fonts;
    // Run once the library's own emoji face is open.
    std::function<void(const FontFiles&)> then;
  } cases[] = {
      {"no emoji font", {fonts.regular, fonts.bold, temp / "missing.ttf"}, {}},
      // The threads cannot open faces of their own: this one draws every emoji.
      {"no face for the threads",
       {fonts.regular, fonts.bold, temp / "emoji.ttf"},
       [](const FontFiles& f) { std::filesystem::remove(f.emoji); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::copy_file(FontFiles::systemDefaults().emoji, temp / "emoji.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    fonts = c.fonts;
    const auto then = [&] {
      if (c.then) c.then(fonts);
    };
    const Drawn one = draw(frames, false, {}, then);
    std::filesystem::copy_file(FontFiles::systemDefaults().emoji, temp / "emoji.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    const Drawn ahead = draw(frames, true, {}, then);
    expectSame(ahead, one);
  }
}

}  // namespace
}  // namespace eng
