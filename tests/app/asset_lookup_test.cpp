/*
 * Checks the order in which findAssets looks for the game's content, on small folder trees made
 * for each test. The fixture describes an installed program and a source tree but puts content in
 * neither, so a test creates just the places it wants found. Both the chosen folder and the list
 * of places tried are compared.
 */
#include "app/asset_lookup.h"

#include <gtest/gtest.h>

#include <fstream>

namespace glyph {
namespace {

namespace fs = std::filesystem;

class AssetLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name keeps the folders of different tests apart, and clearing it removes what an
    // earlier run left.
    dir = fs::path(::testing::TempDir()) /
          ("glyph-assets-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir / "prefix" / "bin");
  }
  // A content folder: the game's settings file is what marks one.
  fs::path content(const fs::path& where) {
    fs::create_directories(where);
    std::ofstream(where / "settings.json") << "{}";
    return where;
  }
  AssetPlaces places() const {
    // The share path is relative to the program's folder: from prefix/bin it leads to
    // prefix/share/glyph.
    return {std::nullopt, dir / "prefix" / "bin", "../share/glyph", dir / "source" / "assets"};
  }

  fs::path dir;
};

TEST_F(AssetLookupTest, TheContentInstalledBesideTheProgramComesBeforeTheSourceTree) {
  const fs::path installed = content(dir / "prefix" / "share" / "glyph");
  content(dir / "source" / "assets");
  const AssetLookup lookup = findAssets(places());
  ASSERT_TRUE(lookup.found);
  // Paths compare by their text, so the lookup has to return this one with the bin/.. step folded
  // away.
  EXPECT_EQ(*lookup.found, installed);
}

TEST_F(AssetLookupTest, ABuildFolderProgramFallsBackOnTheSourceTree) {
  // A share/glyph folder without the settings file is not the game's content.
  fs::create_directories(dir / "prefix" / "share" / "glyph");
  const fs::path source = content(dir / "source" / "assets");
  const AssetLookup lookup = findAssets(places());
  ASSERT_TRUE(lookup.found);
  EXPECT_EQ(*lookup.found, source);
  // The installed folder was tried and passed over before the source tree.
  EXPECT_EQ(lookup.tried.size(), 2u);
}

TEST_F(AssetLookupTest, TheAssetsOptionWinsAndIsNeverReplacedByAnotherPlace) {
  content(dir / "prefix" / "share" / "glyph");
  AssetPlaces p = places();
  p.option = content(dir / "mine");
  EXPECT_EQ(findAssets(p).found, p.option);

  // Installed content still exists here, yet a wrong option finds nothing rather than falling back
  // on it.
  p.option = dir / "nowhere";
  const AssetLookup missing = findAssets(p);
  EXPECT_FALSE(missing.found);
  EXPECT_EQ(describeMissingAssets(missing), "cannot read the assets folder " + (dir / "nowhere").string());
}

TEST_F(AssetLookupTest, NoContentAnywhereNamesEveryPlaceLookedIn) {
  AssetPlaces p = places();
  const AssetLookup lookup = findAssets(p);
  EXPECT_FALSE(lookup.found);
  const std::string message = describeMissingAssets(lookup);
  EXPECT_NE(message.find((dir / "prefix" / "share" / "glyph").string()), std::string::npos) << message;
  EXPECT_NE(message.find(p.sourceTree.string()), std::string::npos) << message;
  EXPECT_NE(message.find("--assets"), std::string::npos) << message;

  // A program whose own place is unknown still finds the source tree.
  p.programDir.clear();
  // With no program folder there is no installed place to derive, which leaves one entry.
  EXPECT_EQ(findAssets(p).tried, std::vector<fs::path>{p.sourceTree});
}

TEST(RunningProgram, KnowsItsOwnFolder) {
  const fs::path here = runningProgramDir();
  ASSERT_FALSE(here.empty());
  EXPECT_TRUE(fs::is_directory(here));
}

}  // namespace
}  // namespace glyph
