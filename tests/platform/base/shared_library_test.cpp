#include "platform/base/shared_library.h"

#include <gtest/gtest.h>

#include <string>

namespace eng {
namespace {

// zlib is on every machine the game runs on (the PNG library needs it), and
// nothing in the tests links it directly.
constexpr const char* kPresent = "libz.so.1";

TEST(SharedLibrary, AnAbsentLibraryIsRefusedWithTheReason) {
  std::string error;
  EXPECT_FALSE(SharedLibrary::open("libglyph-not-installed.so.9", error));
  EXPECT_NE(error.find("libglyph-not-installed.so.9"), std::string::npos) << error;
}

TEST(SharedLibrary, BindsWhatItHasAndNamesWhatItLacks) {
  std::string error;
  std::optional<SharedLibrary> zlib = SharedLibrary::open(kPresent, error);
  ASSERT_TRUE(zlib) << error;

  const char* (*version)() = nullptr;
  ASSERT_TRUE(zlib->bind(version, "zlibVersion"));
  EXPECT_EQ(std::string(version()).substr(0, 1), "1");

  void (*absent)() = nullptr;
  void (*alsoAbsent)(int) = nullptr;
  EXPECT_FALSE(zlib->bind(absent, "glyph_no_such_function"));
  EXPECT_FALSE(zlib->bind(alsoAbsent, "glyph_nor_this"));
  EXPECT_EQ(absent, nullptr);
  EXPECT_EQ(zlib->missing(), "libz.so.1 lacks glyph_no_such_function, glyph_nor_this");
}

}  // namespace
}  // namespace eng
