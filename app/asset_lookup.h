// Where the program finds its content (scenes, settings, sounds): the folder
// the player names with --assets; else the one installed beside the program
// (<prefix>/share/glyph for <prefix>/bin/glyph), wherever the prefix is; else
// the source tree's, for a program run from its build folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace glyph {

struct AssetPlaces {
  std::optional<std::filesystem::path> option;  // --assets
  std::filesystem::path programDir;             // the folder of the running program; empty when unknown
  std::filesystem::path installedFromProgram;   // the content's place relative to programDir
  std::filesystem::path sourceTree;             // the content of the tree the program was built from
};

struct AssetLookup {
  std::optional<std::filesystem::path> found;
  std::vector<std::filesystem::path> tried;  // in order, for the message when nothing is found
};

// A folder counts as content when it holds the game's settings file. An
// --assets folder is taken as it is (a bad one is reported by what reads it).
AssetLookup findAssets(const AssetPlaces& places);

// "cannot read the assets folder X" for --assets, else the places looked in.
std::string describeMissingAssets(const AssetLookup& lookup);

// The places of this program, as it was built and installed.
AssetPlaces builtInAssetPlaces(std::optional<std::filesystem::path> option);

// The folder of the running executable, through the link the system keeps
// for it; empty when the system does not say.
std::filesystem::path runningProgramDir();

}  // namespace glyph
