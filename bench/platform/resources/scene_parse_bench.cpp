// Parsing the shipped scene files (every file under Scenes/) on one thread:
// as the loader does (the quick reader, the library's parser only for a
// broken file) and with the library's parser alone, each with the documents
// freed, since a document's freeing costs a good part of its making.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/resources/json_text.h"
#include "platform/resources/resources.h"

namespace {

const std::vector<std::string>& sceneTexts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> out;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::filesystem::path(GLYPH_ASSET_DIR) / "Scenes"))
      if (entry.is_regular_file() && entry.path().extension() == ".json")
        out.push_back(eng::Resources::readFile(entry.path()).value());
    if (out.empty()) throw std::runtime_error("no scene files under the assets");
    return out;
  }();
  return texts;
}

std::int64_t totalBytes() {
  std::int64_t bytes = 0;
  for (const std::string& text : sceneTexts()) bytes += static_cast<std::int64_t>(text.size());
  return bytes;
}

void BM_SceneFilesParsed(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string& text : sceneTexts()) {
      eng::JsonSyntaxError error;
      auto document = eng::parseSceneDocument(text, error);
      if (!document) throw std::runtime_error(error.message);
      benchmark::DoNotOptimize(document);
    }
  }
  state.SetBytesProcessed(state.iterations() * totalBytes());
}
BENCHMARK(BM_SceneFilesParsed)->Unit(benchmark::kMillisecond);

void BM_SceneFilesParsedByTheLibraryAlone(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string& text : sceneTexts()) {
      auto document = nlohmann::ordered_json::parse(text);
      benchmark::DoNotOptimize(document);
    }
  }
  state.SetBytesProcessed(state.iterations() * totalBytes());
}
BENCHMARK(BM_SceneFilesParsedByTheLibraryAlone)->Unit(benchmark::kMillisecond);

}  // namespace
