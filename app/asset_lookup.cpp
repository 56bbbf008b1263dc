/*
 * Tries the possible content folders in a fixed order and takes the first that will do, noting
 * each one tried so that a failed search can be described. The built-in places come from
 * compile-time paths and the location of the running program.
 */
#include "app/asset_lookup.h"

#include <system_error>

namespace glyph {

namespace {

bool holdsContent(const std::filesystem::path& dir) {
  std::error_code ec;
  // The error code keeps an unreadable folder from throwing; it just counts as no content.
  return std::filesystem::is_regular_file(dir / "settings.json", ec);
}

}  // namespace

AssetLookup findAssets(const AssetPlaces& places) {
  AssetLookup lookup;
  // A named folder ends the search even when it is missing, so a mistyped option never falls back
  // to other content.
  if (places.option) {
    lookup.tried.push_back(*places.option);
    std::error_code ec;
    if (std::filesystem::is_directory(*places.option, ec)) lookup.found = *places.option;
    return lookup;
  }
  if (!places.programDir.empty() && !places.installedFromProgram.empty()) {
    // Folds ".." by text alone: /opt/bin with ../share/glyph gives /opt/share/glyph.
    const std::filesystem::path installed = (places.programDir / places.installedFromProgram).lexically_normal();
    lookup.tried.push_back(installed);
    if (holdsContent(installed)) {
      lookup.found = installed;
      return lookup;
    }
  }
  if (!places.sourceTree.empty()) {
    lookup.tried.push_back(places.sourceTree);
    if (holdsContent(places.sourceTree)) lookup.found = places.sourceTree;
  }
  return lookup;
}

std::string describeMissingAssets(const AssetLookup& lookup) {
  if (lookup.tried.size() == 1) return "cannot read the assets folder " + lookup.tried.front().string();
  std::string text = "the game's content is in none of";
  for (const std::filesystem::path& dir : lookup.tried) text += " " + dir.string();
  return text + " (name its folder with --assets)";
}

AssetPlaces builtInAssetPlaces(std::optional<std::filesystem::path> option) {
  AssetPlaces places;
  places.option = std::move(option);
  places.programDir = runningProgramDir();
  places.installedFromProgram = GLYPH_INSTALLED_ASSETS;
  places.sourceTree = GLYPH_ASSET_DIR;
  return places;
}

std::filesystem::path runningProgramDir() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // An empty answer makes findAssets skip the installed place.
  return ec ? std::filesystem::path{} : exe.parent_path();
}

}  // namespace glyph
