// The quick reader against the library's parser: for every text it either
// builds exactly the document the library builds (kinds of numbers, key
// order, repeated keys, escapes), as the library's own document or as a
// scene document, or gives up, so that the library reports the error; it
// never accepts a text the library refuses.
#include "platform/resources/quick_json.h"

#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/resources/json_text.h"
#include "platform/resources/resources.h"

namespace eng {
namespace {

// Equal in kind as well as value: the library's == calls 1 and 1u and 1.0
// the same, and 0.0 the same as -0.0.
template <class Json>
::testing::AssertionResult same(const Json& a, const Json& b, const std::string& where = "$") {
  if (a.type() != b.type())
    return ::testing::AssertionFailure() << where << ": " << a.type_name() << " " << a.dump() << " against "
                                         << b.type_name() << " " << b.dump();
  if (a.is_object()) {
    if (a.size() != b.size())
      return ::testing::AssertionFailure() << where << ": " << a.size() << " keys against " << b.size();
    auto ia = a.items().begin();
    auto ib = b.items().begin();
    for (; ia != a.items().end(); ++ia, ++ib) {
      if (ia.key() != ib.key())
        return ::testing::AssertionFailure() << where << ": key " << ia.key() << " against " << ib.key();
      if (auto r = same(ia.value(), ib.value(), where + "." + ia.key()); !r) return r;
    }
    return ::testing::AssertionSuccess();
  }
  if (a.is_array()) {
    if (a.size() != b.size())
      return ::testing::AssertionFailure() << where << ": " << a.size() << " items against " << b.size();
    for (std::size_t i = 0; i < a.size(); ++i)
      if (auto r = same(a[i], b[i], where + "[" + std::to_string(i) + "]"); !r) return r;
    return ::testing::AssertionSuccess();
  }
  if (a.is_number_float() &&
      std::bit_cast<std::uint64_t>(a.template get<double>()) != std::bit_cast<std::uint64_t>(b.template get<double>()))
    return ::testing::AssertionFailure() << where << ": " << a.dump() << " against " << b.dump();
  if (a != b) return ::testing::AssertionFailure() << where << ": " << a.dump() << " against " << b.dump();
  return ::testing::AssertionSuccess();
}

// What the library makes of the text, or nullopt when it refuses it.
template <class Json>
std::optional<Json> library(const std::string& text) {
  Json parsed = Json::parse(text, nullptr, false);
  if (parsed.is_discarded()) return std::nullopt;
  return parsed;
}

// Both kinds of document, the quick reader never accepting what the library
// refuses nor building anything else; answers whether it read the text.
bool readsAsTheLibrary(const std::string& text) {
  const std::optional<SceneDocument> quick = readSceneDocumentQuickly(text);
  const auto plainQuick = readJsonQuickly(text);
  EXPECT_EQ(quick.has_value(), plainQuick.has_value()) << text;
  const auto expected = library<nlohmann::ordered_json>(text);
  if (quick) {
    EXPECT_TRUE(expected) << "accepted what the library refuses: " << text;
    if (expected) {
      EXPECT_TRUE(same(toJson(quick->root()), *expected)) << text;
    }
  }
  if (plainQuick) {
    if (auto plain = library<nlohmann::json>(text)) {
      EXPECT_TRUE(same(*plainQuick, *plain)) << text;
    }
  }
  return quick.has_value();
}

// An object of count keys k0, k1... in which the key at repeat comes again
// last, and a list of count numbers: past the sizes where the reader
// changes how it finds repeated keys and where a value outgrows a block.
std::string manyKeys(int count, int repeat) {
  std::string text = "{";
  for (int i = 0; i < count; ++i) text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
  return text + "\"k" + std::to_string(repeat) + "\": \"again\"}";
}
std::string manyItems(int count) {
  std::string text = "[";
  for (int i = 0; i < count; ++i) text += std::to_string(i) + (i + 1 < count ? ", " : "]");
  return text;
}

TEST(QuickJson, ReadsWellFormedTextExactlyAsTheLibrary) {
  const std::vector<std::string> texts = {
      manyKeys(5, 2),
      manyKeys(40, 0),
      manyKeys(40, 39),
      manyItems(6000),
      "[" + manyItems(3000) + ", " + manyKeys(30, 7) + ", \"" + std::string(70000, 'x') + "\"]",
      R"({})",
      R"([])",
      R"( {"a" : [ 1 , 2 ] , "b":{}} )",
      "\t\r\n[\n\t1\r\n]\n",
      R"(0)",
      R"(-0)",
      R"("text alone")",
      R"(true)",
      R"([true, false, null])",
      R"([0, 7, -7, 18446744073709551615, -9223372036854775808])",
      R"([1.5, -0.0, 0.1, 1e2, 1E+2, 2.5e-3, -1.25E-2, 123456789012345678901234.5])",
      R"([6.666667, 1.7976931348623157e308, 4.9e-324])",
      R"({"z": 1, "a": 2, "m": 3})",
      R"({"a": 1, "b": 2, "a": 3})",
      R"({"a": {"x": 1}, "a": [2]})",
      R"(["\"\\\/\b\f\n\r\t"])",
      R"(["\u0041\u00e9\u20ac\ud83c\udf4e", "\u0000", "x\u002Fy"])",
      "[\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8D\x8E \xEF\xBF\xBF \xF4\x8F\xBF\xBF\"]",
      R"({"": "", "_doc": "ignored by the loader, kept by the reader"})",
      std::string(256, '[') + std::string(256, ']'),
  };
  for (const std::string& text : texts) EXPECT_TRUE(readsAsTheLibrary(text)) << "gave up on " << text;
}

TEST(QuickJson, GivesUpWhereTheLibraryMustDecide) {
  const std::vector<std::string> texts = {
      "",
      "   ",
      R"({"a": 1,})",
      R"([1, 2,])",
      R"({"a" 1})",
      R"({a: 1})",
      R"([1 2])",
      R"({"a": 1} x)",
      R"([01])",
      R"([1.])",
      R"([.5])",
      R"([1e])",
      R"([+1])",
      R"([-])",
      R"([1e309])",
      R"([-1e309])",
      R"([18446744073709551616])",
      R"([-9223372036854775809])",
      R"([1e-400])",
      R"([NaN])",
      R"([tru])",
      R"(["unterminated)",
      "[\"a\x01b\"]",
      R"(["\x"])",
      R"(["\u12"])",
      R"(["\ud800"])",
      R"(["\ud800\u0041"])",
      R"(["\udc00"])",
      "[\"\xC0\x80\"]",
      "[\"\xC2\"]",
      "[\"\xE0\x80\xAF\"]",
      "[\"\xED\xA0\x80\"]",
      "[\"\xF4\x90\x80\x80\"]",
      "[\"\xF5\x80\x80\x80\"]",
      "[\"\xFF\"]",
      "\xEF\xBB\xBF{}",
      std::string(257, '[') + std::string(257, ']'),
  };
  for (const std::string& text : texts) EXPECT_FALSE(readsAsTheLibrary(text)) << "read " << text;
}

TEST(QuickJson, ParsingGivesTheLibrarysDocumentOrItsErrorEitherWay) {
  struct Case {
    std::string text;
    bool ok;
    int line;
    int column;
  };
  const std::vector<Case> cases = {
      {R"({"a": [1, 2]})", true, 0, 0},
      {R"([18446744073709551616, 1e-400])", true, 0, 0},  // given up on, read by the library
      {"{\n  \"a\": [1,\n  2,]\n}", false, 3, 5},
      {"[\"\xED\xA0\x80\"]", false, 1, 4},  // a surrogate half, at the byte that makes it one
  };
  for (const Case& c : cases) {
    JsonSyntaxError error;
    const std::optional<SceneDocument> parsed = parseSceneDocument(c.text, error);
    ASSERT_EQ(parsed.has_value(), c.ok) << c.text;
    if (c.ok) {
      EXPECT_TRUE(same(toJson(parsed->root()), nlohmann::ordered_json::parse(c.text))) << c.text;
    } else {
      EXPECT_EQ(error.line, c.line) << c.text;
      EXPECT_EQ(error.column, c.column) << c.text;
      EXPECT_FALSE(error.message.empty());
    }
  }
}

std::vector<std::string> shippedSceneTexts() {
  std::vector<std::string> texts;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(std::filesystem::path(GLYPH_ASSET_DIR) / "Scenes"))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      texts.push_back(Resources::readFile(entry.path()).value());
  return texts;
}

TEST(QuickJson, ReadsEveryShippedSceneFileItself) {
  const std::vector<std::string> texts = shippedSceneTexts();
  ASSERT_FALSE(texts.empty());
  for (const std::string& text : texts) EXPECT_TRUE(readsAsTheLibrary(text)) << text.substr(0, 200);
}

// Shipped files with bytes flipped, cut, doubled or swapped for tokens:
// whatever the quick reader makes of them, the library makes the same.
TEST(QuickJson, DamagedSceneFilesReadAsTheLibraryOrAreGivenUp) {
  const std::vector<std::string> texts = shippedSceneTexts();
  ASSERT_FALSE(texts.empty());
  const std::vector<std::string> tokens = {"[",    "]",        "{",     "}",   "\"",      ",",  ":",
                                           "-",    "0",        "1e999", "\\u", "\\ud83c", "\\", "\xF0\x9F",
                                           "\xC3", "\"a\": 1", "\x7f",  "\n",  "00",      ".",  "e"};
  std::mt19937 random(20261226u);
  auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  int read = 0;
  for (int run = 0; run < 600; ++run) {
    std::string text = texts[below(texts.size())];
    for (std::size_t m = 0, count = 1 + below(3); m < count; ++m) {
      const std::size_t at = below(text.size() + 1);
      switch (below(4)) {
        case 0:
          if (at < text.size()) text[at] = static_cast<char>(text[at] ^ (1 << below(8)));
          break;
        case 1:
          text.erase(at, 1 + below(8));
          break;
        case 2:
          text.insert(at, text.substr(at, 1 + below(8)));
          break;
        default:
          text.insert(at, tokens[below(tokens.size())]);
          break;
      }
    }
    if (readsAsTheLibrary(text)) ++read;
  }
  // Some damage leaves valid JSON (a digit doubled, a space flipped): both
  // paths are walked.
  EXPECT_GT(read, 0);
}

}  // namespace
}  // namespace eng
