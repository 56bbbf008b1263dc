/*
 * Reads a JSON text in one forward pass and builds the result as it goes, or answers nullopt
 * without saying why. QuickReader knows the grammar and walks the bytes; the document class it is
 * instantiated with makes the values, so one grammar serves the library's documents and scene
 * documents alike. The children of a container are gathered in a list for their depth and handed
 * over at the closing bracket. A false from any step ends the whole descent, so half-made values
 * never reach a caller.
 */
#include "platform/resources/quick_json.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/json_nesting.h"

namespace eng {

namespace {

// The length of the UTF-8 sequence at p when it is well formed (shortest
// form, no surrogate halves, at most U+10FFFF, as the library demands), else 0.
std::size_t wellFormedUtf8(const unsigned char* p, const unsigned char* end) {
  // The lead byte is read unchecked, so p must be before end. 0x80 to 0xBF cannot start a
  // sequence, 0xC0 and 0xC1 could only start an overlong one, and bytes above 0xF4 would pass
  // U+10FFFF: these fall through to 0.
  const unsigned lead = p[0];
  // The length test comes before the read, and && stops at the first failure, so a sequence cut
  // short by the end of the text is refused without reading past it.
  auto next = [&](std::size_t i, unsigned low = 0x80, unsigned high = 0xBF) {
    return end - p > static_cast<std::ptrdiff_t>(i) && p[i] >= low && p[i] <= high;
  };
  if (lead >= 0xC2 && lead <= 0xDF) return next(1) ? 2 : 0;
  // A second byte below 0xA0 would spell a code under U+0800 in three bytes: E0 80 80 would be a
  // long form of U+0000.
  if (lead == 0xE0) return next(1, 0xA0) && next(2) ? 3 : 0;
  if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) return next(1) && next(2) ? 3 : 0;
  // ED A0 80 would be U+D800, the first surrogate, so the second byte stops at 0x9F.
  if (lead == 0xED) return next(1, 0x80, 0x9F) && next(2) ? 3 : 0;
  if (lead == 0xF0) return next(1, 0x90) && next(2) && next(3) ? 4 : 0;
  if (lead >= 0xF1 && lead <= 0xF3) return next(1) && next(2) && next(3) ? 4 : 0;
  // F4 8F BF BF is U+10FFFF, the last code; a second byte of 0x90 would go past it.
  if (lead == 0xF4) return next(1, 0x80, 0x8F) && next(2) && next(3) ? 4 : 0;
  return 0;
}

// Shifts bind tighter than |, so the high bits land under the length mark: U+00E9 gives C3 A9.
// Surrogates and codes above U+10FFFF are not checked here; readEscape keeps them out.
template <class String>
void appendUtf8(String& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | code >> 6);
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | code >> 12);
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | code >> 18);
    out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Makes the library's documents: strings and containers are moved in.
template <class Json>
struct LibraryDocument {
  using Value = Json;
  using Key = typename Json::string_t;
  using Member = std::pair<Key, Json>;

  // Moving leaves the reader's buffer in an unspecified state, which is why the reader clears it
  // before each string.
  bool string(Value& out, std::string& text) {
    out = std::move(text);
    return true;
  }
  bool key(Key& out, std::string& text) {
    out = std::move(text);
    return true;
  }
  void boolean(Value& out, bool b) { out = b; }
  void null(Value& out) { out = nullptr; }
  void integer(Value& out, std::int64_t v) { out = static_cast<typename Json::number_integer_t>(v); }
  void unsignedInteger(Value& out, std::uint64_t v) { out = static_cast<typename Json::number_unsigned_t>(v); }
  void floating(Value& out, double v) { out = static_cast<typename Json::number_float_t>(v); }
  bool list(Value& out, std::vector<Json>& items) {
    out = typename Json::array_t(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    return true;
  }
  bool object(Value& out, std::vector<Member>& members) {
    out = Json::value_t::object;
    auto& object = out.template get_ref<typename Json::object_t&>();
    if constexpr (requires { object.reserve(members.size()); }) object.reserve(members.size());
    for (auto& [key, value] : members) {
      // A repeated key keeps its first place and takes the last value, as
      // with the library.
      if (auto [it, added] = object.emplace(std::move(key), std::move(value)); !added) it->second = std::move(value);
    }
    return true;
  }
  std::optional<Json> finish(Json root) { return root; }
};

// Makes a scene document: every value copied into its blocks.
struct CompactDocument {
  using Value = SceneValue;
  using Key = std::string_view;
  using Member = SceneValue::Member;

  // A refusal by the builder becomes false and so ends the quick reading; out then keeps its old
  // value.
  bool string(Value& out, const std::string& text) {
    std::optional<SceneValue> v = builder.string(text);
    if (v) out = *v;
    return v.has_value();
  }
  // The key views the text of the value the builder made, not the argument: that is the reader's
  // buffer, which the next string overwrites.
  bool key(Key& out, const std::string& text) {
    std::optional<SceneValue> v = builder.string(text);
    if (v) out = v->string();
    return v.has_value();
  }
  void boolean(Value& out, bool b) { out = builder.boolean(b); }
  void null(Value& out) { out = builder.null(); }
  void integer(Value& out, std::int64_t v) { out = builder.integer(v); }
  void unsignedInteger(Value& out, std::uint64_t v) { out = builder.unsignedInteger(v); }
  void floating(Value& out, double v) { out = builder.floating(v); }
  bool list(Value& out, const std::vector<SceneValue>& items) {
    std::optional<SceneValue> v = builder.list(items);
    if (v) out = *v;
    return v.has_value();
  }
  bool object(Value& out, const std::vector<Member>& members) {
    std::optional<SceneValue> v = builder.object(members);
    if (v) out = *v;
    return v.has_value();
  }
  std::optional<SceneDocument> finish(SceneValue root) { return std::move(builder).finish(root); }

  SceneDocumentBuilder builder;
};

// A recursive descent straight into the document. Every "return false"
// hands the text back to the library's parser.
template <class Document>
class QuickReader {
  using Value = typename Document::Value;
  using Member = typename Document::Member;

 public:
  // Keeps pointers into text without copying it, so the text must outlive the reader. Bytes are
  // held as unsigned char because a signed char would make those from 0x80 up negative and break
  // the range tests.
  explicit QuickReader(std::string_view text)
      : at_(reinterpret_cast<const unsigned char*>(text.data())), end_(at_ + text.size()) {}

  // The return type follows the document's finish. Only white space may stand around the one
  // value: "{} 1" leaves at_ short of the end and is refused, and an empty text fails in
  // readValue.
  auto document() -> decltype(std::declval<Document&>().finish(Value())) {
    Value value;
    skipSpace();
    if (!readValue(value, 0)) return std::nullopt;
    skipSpace();
    if (at_ != end_) return std::nullopt;
    return document_.finish(std::move(value));
  }

 private:
  void skipSpace() {
    while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
  }
  bool at(unsigned char c) const { return at_ != end_ && *at_ == c; }

  // The first byte decides the kind, so white space must be skipped before the call. depth counts
  // the containers already open, 0 for the root; only brackets raise it.
  bool readValue(Value& out, int depth) {
    if (at_ == end_) return false;
    switch (*at_) {
      case '{':
        return readObject(out, depth + 1);
      case '[':
        return readArray(out, depth + 1);
      case '"':
        text_.clear();
        return readString(text_) && document_.string(out, text_);
      case 't':
        document_.boolean(out, true);
        return word("true");
      case 'f':
        document_.boolean(out, false);
        return word("false");
      case 'n':
        document_.null(out);
        return word("null");
      default:
        return readNumber(out);
    }
  }

  // What follows the word is not looked at: "truex" passes here and is refused by the caller,
  // which wants a comma, a bracket or the end.
  bool word(std::string_view w) {
    if (static_cast<std::size_t>(end_ - at_) < w.size() || std::string_view(chars(at_), w.size()) != w) return false;
    at_ += w.size();
    return true;
  }

  // Members and items are gathered on a list kept for their depth, then
  // moved into a container made to their number: no container grows while
  // it fills, and the lists serve the whole text.
  bool readObject(Value& out, int depth) {
    if (depth > kDeepestJsonNesting) return false;
    ++at_;
    skipSpace();
    // The list for this depth is made on first use. A nested object has a greater depth and so
    // fills another list, while a later one at the same depth reuses this one.
    if (members_.size() <= static_cast<std::size_t>(depth)) members_.resize(static_cast<std::size_t>(depth) + 1);
    const std::size_t level = static_cast<std::size_t>(depth);
    members_[level].clear();
    if (at('}')) {
      ++at_;
      return document_.object(out, members_[level]);
    }
    for (;;) {
      if (!at('"')) return false;
      // Indexed each time: a deeper value may add lists (moving them, not what they hold).
      auto& [key, value] = members_[level].emplace_back();
      text_.clear();
      // The key is handed over before the value is read, since a string value goes through the
      // same text_.
      if (!readString(text_) || !document_.key(key, text_)) return false;
      skipSpace();
      if (!at(':')) return false;
      ++at_;
      skipSpace();
      if (!readValue(value, depth)) return false;
      skipSpace();
      if (at(',')) {
        ++at_;
        skipSpace();
      } else if (at('}')) {
        ++at_;
        break;
      } else {
        return false;
      }
    }
    const bool made = document_.object(out, members_[level]);
    members_[level].clear();
    return made;
  }

  bool readArray(Value& out, int depth) {
    if (depth > kDeepestJsonNesting) return false;
    ++at_;
    skipSpace();
    if (items_.size() <= static_cast<std::size_t>(depth)) items_.resize(static_cast<std::size_t>(depth) + 1);
    const std::size_t level = static_cast<std::size_t>(depth);
    items_[level].clear();
    if (at(']')) {
      ++at_;
      return document_.list(out, items_[level]);
    }
    for (;;) {
      // In [1,] the closing bracket reaches readNumber and is refused there. Deeper arrays may
      // grow items_, which moves the inner vectors but not their elements, so the reference stays
      // good.
      if (!readValue(items_[level].emplace_back(), depth)) return false;
      skipSpace();
      if (at(',')) {
        ++at_;
        skipSpace();
      } else if (at(']')) {
        ++at_;
        break;
      } else {
        return false;
      }
    }
    const bool made = document_.list(out, items_[level]);
    items_[level].clear();
    return made;
  }

  // Starts on the opening quote and appends to out, which the caller has cleared. Plain bytes are
  // copied in runs: for "ab\tcd" the run ab goes in at the backslash, then the tab, then cd at the
  // closing quote.
  bool readString(std::string& out) {
    ++at_;
    const unsigned char* run = at_;
    for (;;) {
      if (at_ == end_) return false;
      const unsigned char c = *at_;
      if (c == '"') {
        out.append(chars(run), static_cast<std::size_t>(at_ - run));
        ++at_;
        return true;
      }
      if (c == '\\') {
        out.append(chars(run), static_cast<std::size_t>(at_ - run));
        if (!readEscape(out)) return false;
        run = at_;
      } else if (c < 0x20) {
        return false;
      } else if (c < 0x80) {
        ++at_;
      } else {
        const std::size_t n = wellFormedUtf8(at_, end_);
        if (n == 0) return false;
        at_ += n;
      }
    }
  }

  bool readEscape(std::string& out) {
    ++at_;
    if (at_ == end_) return false;
    switch (*at_++) {
      case '"':
        out += '"';
        return true;
      case '\\':
        out += '\\';
        return true;
      case '/':
        out += '/';
        return true;
      case 'b':
        out += '\b';
        return true;
      case 'f':
        out += '\f';
        return true;
      case 'n':
        out += '\n';
        return true;
      case 'r':
        out += '\r';
        return true;
      case 't':
        out += '\t';
        return true;
      case 'u':
        break;
      default:
        return false;
    }
    std::uint32_t code = 0;
    if (!hex4(code)) return false;
    if (code >= 0xDC00 && code <= 0xDFFF) return false;  // a second half first
    if (code >= 0xD800 && code <= 0xDBFF) {
      std::uint32_t low = 0;
      if (!at('\\')) return false;
      ++at_;
      if (!at('u')) return false;
      ++at_;
      if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    appendUtf8(out, code);
    return true;
  }

  // out must be 0 on entry, as each digit shifts the earlier ones up by four bits: 00e9 gives
  // 0xE9.
  bool hex4(std::uint32_t& out) {
    if (end_ - at_ < 4) return false;
    for (int i = 0; i < 4; ++i, ++at_) {
      const unsigned char c = *at_;
      std::uint32_t d = 0;
      if (c >= '0' && c <= '9')
        d = c - '0';
      else if (c >= 'a' && c <= 'f')
        d = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F')
        d = c - 'A' + 10;
      else
        return false;
      out = out << 4 | d;
    }
    return true;
  }

  bool digits() {
    const unsigned char* start = at_;
    while (at_ != end_ && *at_ >= '0' && *at_ <= '9') ++at_;
    return at_ != start;
  }

  // The library's kinds: a whole number without a sign is unsigned, with a
  // sign signed, anything with a fraction or an exponent a double; the
  // values are the correctly rounded ones its own conversions give.
  bool readNumber(Value& out) {
    const unsigned char* start = at_;
    const bool negative = at('-');
    if (negative) ++at_;
    // A leading zero stands alone: in 012 only the 0 is taken, and the caller refuses the 1 that
    // follows.
    if (at('0'))
      ++at_;
    else if (at_ == end_ || *at_ < '1' || *at_ > '9' || !digits())
      return false;
    bool whole = true;
    if (at('.')) {
      whole = false;
      ++at_;
      if (!digits()) return false;
    }
    if (at('e') || at('E')) {
      whole = false;
      ++at_;
      if (at('+') || at('-')) ++at_;
      if (!digits()) return false;
    }
    const char* first = chars(start);
    const char* last = chars(at_);
    if (whole && negative) {
      // from_chars reads the minus sign itself and ignores the locale; -0 comes out as the integer
      // 0.
      std::int64_t value = 0;
      if (auto [end, problem] = std::from_chars(first, last, value); problem != std::errc() || end != last)
        return false;  // beyond 64 bits: the library makes it a double
      document_.integer(out, value);
    } else if (whole) {
      std::uint64_t value = 0;
      if (auto [end, problem] = std::from_chars(first, last, value); problem != std::errc() || end != last)
        return false;
      document_.unsignedInteger(out, value);
    } else {
      // 1e999 is too large for a double and is refused rather than turned into infinity.
      double value = 0;
      if (auto [end, problem] = std::from_chars(first, last, value);
          problem != std::errc() || end != last || !std::isfinite(value))
        return false;
      document_.floating(out, value);
    }
    return true;
  }

  static const char* chars(const unsigned char* p) { return reinterpret_cast<const char*>(p); }

  const unsigned char* at_;
  const unsigned char* const end_;
  Document document_;
  std::string text_;                          // the string being read
  // Grown to the deepest nesting met so far; slot 0 stays empty, since the outermost container has
  // depth 1.
  std::vector<std::vector<Member>> members_;  // by depth
  std::vector<std::vector<Value>> items_;     // by depth
};

}  // namespace

std::optional<nlohmann::json> readJsonQuickly(std::string_view text) {
  return QuickReader<LibraryDocument<nlohmann::json>>(text).document();
}

std::optional<SceneDocument> readSceneDocumentQuickly(std::string_view text) {
  return QuickReader<CompactDocument>(text).document();
}

}  // namespace eng
