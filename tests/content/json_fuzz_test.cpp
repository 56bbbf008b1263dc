// The settings and scene readers against mutated copies of the shipped
// files: bytes flipped, cut out, doubled, and tokens that JSON readers
// stumble on put in. Whatever comes in, a load ends with values or with
// errors, never with a crash or a hang. CI runs this under AddressSanitizer
// and UndefinedBehaviorSanitizer with more runs (GLYPH_FUZZ_RUNS); inputs
// that once crashed are kept under tests/data/fuzz and read on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/game/game_components.h"
#include "platform/base/log.h"
#include "platform/resources/scene_loader.h"
#include "platform/resources/scene_read_ahead.h"
#include "platform/runtime/engine.h"
#include "platform/store/settings.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {

namespace fs = std::filesystem;

int fuzzRuns() {
  const char* runs = std::getenv("GLYPH_FUZZ_RUNS");
  const int n = runs ? std::atoi(runs) : 0;
  return n > 0 ? n : 150;
}

std::uint32_t fuzzSeed() {
  const char* seed = std::getenv("GLYPH_FUZZ_SEED");
  return seed ? static_cast<std::uint32_t>(std::strtoul(seed, nullptr, 10)) : 20261226u;
}

std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeAll(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// What the readers of our files meet in the wild: structure, extreme
// numbers, odd strings, references and includes that lead nowhere.
const std::vector<std::string>& tokens() {
  static const std::vector<std::string> kTokens = {
      "[",
      "]",
      "{",
      "}",
      "\"",
      ",",
      ":",
      "null",
      "true",
      "-",
      "0",
      "-1",
      "1e309",
      "-1e309",
      "2147483648",
      "-2147483649",
      "18446744073709551616",
      "1.5",
      "NaN",
      "\"\"",
      "\"\\u0000\"",
      "\"\\ud800\"",
      "\"\xff\xfe\"",
      "\"emoji:\"",
      "\"emoji:\xF0\x9F\x8D\x8E\xF0\x9F\x8D\x8E\"",
      "\"@..\"",
      "\"@/\"",
      "\"@./missing\"",
      "\"@\"",
      "\"include\"",
      "\"Scenes/game\"",
      "\"../settings\"",
      "\"objects\"",
      "\"children\"",
      "\"components\"",
      "\"fields\"",
      "\"type\"",
      "\"name\"",
      "\"preview\"",
      "[[[[[[[[[[[[[[[[",
      "]]]]]]]]]]]]]]]]",
      "{\"a\":{\"a\":{\"a\":{\"a\":",
      std::string(300, '['),
      "[" + std::string(5000, '1') + "]",
  };
  return kTokens;
}

// One to four mutations of the text, each of a kind drawn at random.
std::string mutate(std::string text, std::mt19937& random) {
  auto below = [&](std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  const std::size_t count = 1 + below(4);
  for (std::size_t m = 0; m < count; ++m) {
    const std::size_t at = below(text.size() + 1);
    const std::size_t span = 1 + below(std::min<std::size_t>(64, text.size() - std::min(at, text.size()) + 1));
    switch (below(6)) {
      case 0:  // a bit flipped
        if (at < text.size()) text[at] = static_cast<char>(text[at] ^ (1 << below(8)));
        break;
      case 1:  // a span lost
        text.erase(std::min(at, text.size()), span);
        break;
      case 2:  // a span doubled
        text.insert(std::min(at, text.size()), text.substr(std::min(at, text.size()), span));
        break;
      case 3:  // a token put in
        text.insert(std::min(at, text.size()), tokens()[below(tokens().size())]);
        break;
      case 4:  // a token in place of a span
        text.replace(std::min(at, text.size()), span, tokens()[below(tokens().size())]);
        break;
      default: {  // a value of one place copied over another
        const std::size_t from = below(text.size() + 1);
        text.replace(std::min(at, text.size()), span, text.substr(std::min(from, text.size()), 1 + below(200)));
        break;
      }
    }
  }
  return text;
}

// Every value of the settings read as each type a caller may ask for.
void readEverything(const eng::Settings& settings) {
  for (const auto& [key, value] : settings.json().items()) {
    (void)settings.getString(key);
    (void)settings.getInt(key);
    (void)settings.getFloat(key);
    (void)settings.getBool(key);
    if (value.is_object())
      for (const auto& [inner, unused] : value.items()) (void)settings.getInt("/" + key + "/" + inner);
  }
}

// Inputs found to crash or hang a reader once, kept as they were found.
std::vector<fs::path> keptInputs(std::string_view kind) {
  std::vector<fs::path> found;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(fs::path(GLYPH_TEST_DATA_DIR) / "fuzz" / kind, ec))
    if (e.is_regular_file()) found.push_back(e.path());
  std::sort(found.begin(), found.end());
  return found;
}

TEST(JsonFuzz, MutatedSettingsFilesAreReadOrRefusedNeverACrash) {
  const fs::path game = fs::path(GLYPH_ASSET_DIR) / "settings.json";
  const std::string shipped = readAll(game);
  ASSERT_FALSE(shipped.empty());
  eng::testing::TempDir dir;
  eng::Log log;
  log.setEchoToStderr(false);
  std::mt19937 random(fuzzSeed());
  std::vector<std::string> inputs;
  for (const fs::path& kept : keptInputs("settings")) inputs.push_back(readAll(kept));
  const int runs = fuzzRuns();
  for (int i = 0; i < runs; ++i) inputs.push_back(mutate(shipped, random));
  for (const std::string& input : inputs) {
    // As the player's override over the shipped file, and as the game's own.
    writeAll(dir / "settings.json", input);
    readEverything(eng::Settings::load(game, dir / "settings.json", log));
    readEverything(eng::Settings::load(dir / "settings.json", {}, log));
  }
}

// Each run mutates one shipped scene file in a copy of the content and
// loads it as the game would, through the game's components (its includes
// with it); now and then through the read-ahead threads instead.
TEST(JsonFuzz, MutatedSceneFilesAreLoadedOrRefusedNeverACrash) {
  eng::testing::TempDir dir;
  const fs::path assets = dir / "assets";
  fs::create_directories(assets);
  fs::copy(fs::path(GLYPH_ASSET_DIR) / "Scenes", assets / "Scenes", fs::copy_options::recursive);
  fs::copy(fs::path(GLYPH_ASSET_DIR) / "Json", assets / "Json", fs::copy_options::recursive);
  std::vector<std::string> scenes;  // resource paths, without ".json"
  for (const auto& e : fs::recursive_directory_iterator(assets / "Scenes"))
    if (e.is_regular_file() && e.path().extension() == ".json")
      scenes.push_back(e.path().lexically_relative(assets).replace_extension().string());
  std::sort(scenes.begin(), scenes.end());
  ASSERT_FALSE(scenes.empty());

  eng::Engine engine(eng::EngineOptions::quiet(assets));
  registerGameComponents(engine.registry());
  const eng::SceneLoader loader(engine.resources(), engine.registry());
  auto load = [&](const std::string& scene, bool readAhead) {
    if (readAhead) {
      auto ahead = std::make_shared<eng::SceneReadAhead>(assets, scene, 2);
      engine.resources().useSceneReadAhead(ahead);
      if (scene.size() % 2 == 0) ahead->waitUntilRead();
    }
    (void)loader.load(scene);
    engine.resources().useSceneReadAhead(nullptr);
  };

  for (const fs::path& kept : keptInputs("scenes")) {
    SCOPED_TRACE(kept.filename().string());
    writeAll(assets / "Scenes/kept.json", readAll(kept));
    load("Scenes/kept", false);
    load("Scenes/kept", true);
  }
  std::mt19937 random(fuzzSeed());
  const int runs = fuzzRuns();
  for (int i = 0; i < runs; ++i) {
    const std::string& scene = scenes[std::uniform_int_distribution<std::size_t>(0, scenes.size() - 1)(random)];
    const fs::path file = assets / (scene + ".json");
    const std::string original = readAll(file);
    writeAll(file, mutate(original, random));
    load(scene, i % 8 == 0);
    writeAll(file, original);
  }
}

}  // namespace
}  // namespace glyph
