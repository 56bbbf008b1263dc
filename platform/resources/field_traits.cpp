/*
 * Converts parsed JSON values into plain field types: numbers, bools, strings, vectors, colours
 * and sprites. The templates in the header call these readers, which check the shape of a value
 * and report a mismatch through the FieldReader at its current path. Number lists of fixed size,
 * be they vectors, colours or sprite regions, all go through numbersInto. On a mismatch the vector
 * and colour readers leave the field as it was, while readSprite begins by resetting it.
 */
#include "platform/resources/field_traits.h"

#include <cmath>

namespace eng {

namespace {

// Checks every element before writing the first, so a refused list leaves out untouched. A list
// shorter than max leaves the tail of out alone, which is how callers supply defaults.
bool numbersInto(const SceneValue& v, float* out, std::size_t min, std::size_t max) {
  if (!v.isList() || v.size() < min || v.size() > max) return false;
  for (auto& e : v)
    if (!isFloat(e)) return false;
  for (std::size_t i = 0; i < v.size(); ++i) out[i] = static_cast<float>(v[i].number());
  return true;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Eight digits fill the 32 bits exactly, so value cannot overflow. The length test comes first, so
// front() and substr(1) have characters to work on.
bool parseHexColor(std::string_view s, Color& out) {
  if (s.size() != 7 && s.size() != 9) return false;
  if (s.front() != '#') return false;
  std::uint32_t value = 0;
  for (char c : s.substr(1)) {
    const int d = hexDigit(c);
    if (d < 0) return false;
    value = value * 16 + static_cast<std::uint32_t>(d);
  }
  // Six digits carry no alpha, so an opaque one is appended: "#ff8000" gives 0xff8000, then
  // 0xff8000ff.
  if (s.size() == 7) value = value << 8 | 0xff;
  out = Color::fromRgba(value);
  return true;
}

}  // namespace

// out may be written even when the answer is false, so callers should pass a temporary and copy it
// only on success.
bool readInteger(const SceneValue& v, long long min, unsigned long long max, long long& out, FieldReader& r) {
  if (v.isUnsigned()) {
    const auto u = v.unsignedWhole();
    if (u > max) {
      r.error("the value " + std::to_string(u) + " is too large for this field");
      return false;
    }
    // A value above the long long range wraps to a negative here, and the caller's cast to an
    // unsigned 64-bit field turns it back: 18446744073709551615 travels as -1.
    out = static_cast<long long>(u);
    return true;
  }
  // A float without a fraction counts as whole: 3.0 reads as 3, while 3.5 is refused. The 9e18
  // limit lies below 2^63, about 9.22e18, so the cast is defined.
  if (v.isWhole()) {
    out = v.whole();
  } else if (v.isFloat() && std::trunc(v.number()) == v.number() && std::fabs(v.number()) < 9e18) {
    out = static_cast<long long>(v.number());
  } else {
    r.expected("a whole number", v);
    return false;
  }
  // The max test is for positive values only, as a negative one cast to unsigned would look huge.
  // For a signed 8-bit field, -5 passes and -200 fails against the min of -128.
  if (out < min || (out > 0 && static_cast<unsigned long long>(out) > max)) {
    r.error("the value " + std::to_string(out) + " is out of range for this field");
    return false;
  }
  return true;
}

// NaN and infinity are refused too, since the comparison is false for both.
bool isFloat(const SceneValue& v) {
  return v.isNumber() && std::fabs(v.number()) <= static_cast<double>(std::numeric_limits<float>::max());
}

bool readNumber(const SceneValue& v, double& out, FieldReader& r) {
  if (!v.isNumber()) {
    r.expected("a number", v);
    return false;
  }
  out = v.number();
  return true;
}

void readBool(const SceneValue& v, bool& out, FieldReader& r) {
  if (!v.isBool()) return r.expected("true or false", v);
  out = v.boolean();
}

void readString(const SceneValue& v, std::string& out, FieldReader& r) {
  if (!v.isString()) return r.expected("a string", v);
  out = v.string();
}

void readVec2(const SceneValue& v, Vec2& out, FieldReader& r) {
  float xy[2];
  if (!numbersInto(v, xy, 2, 2)) return r.expected("[x, y]", v);
  out = {xy[0], xy[1]};
}

void readVec3(const SceneValue& v, Vec3& out, FieldReader& r) {
  // With two numbers given, z stays 0.
  float xyz[3] = {0, 0, 0};
  if (!numbersInto(v, xyz, 2, 3)) return r.expected("[x, y, z] or [x, y]", v);
  out = {xyz[0], xyz[1], xyz[2]};
}

void readColor(const SceneValue& v, Color& out, FieldReader& r) {
  // A string that isn't a valid hex colour falls through; numbersInto refuses it as no list, and
  // the error at the end is reported.
  if (v.isString() && parseHexColor(v.string(), out)) return;
  // With three numbers given, alpha stays 1.
  float rgba[4] = {0, 0, 0, 1};
  if (numbersInto(v, rgba, 3, 4)) {
    out = {rgba[0], rgba[1], rgba[2], rgba[3]};
    return;
  }
  r.expected("a colour \"#rrggbbaa\", \"#rrggbb\" or [r, g, b, a] in 0..1", v);
}

// The longest emoji sequence (a family, a flag of a region) takes under 40
// bytes of UTF-8. Emoji are drawn as one line and squared, so a long text
// would ask for an image of many gigabytes.
constexpr std::size_t kLongestEmojiBytes = 64;

// Refuses an emoji picture of absurd size, leaving no picture; false then.
bool checkEmoji(std::string& texture, FieldReader& r) {
  constexpr std::string_view kEmoji = "emoji:";
  if (!texture.starts_with(kEmoji) || texture.size() - kEmoji.size() <= kLongestEmojiBytes) return true;
  r.error("an emoji sprite is a single emoji of at most " + std::to_string(kLongestEmojiBytes) + " bytes, not " +
          std::to_string(texture.size() - kEmoji.size()) + " bytes");
  texture.clear();
  return false;
}

void readSprite(const SceneValue& v, Sprite& out, FieldReader& r) {
  // Resetting first makes null mean "no sprite" and keeps nothing of an earlier value.
  out = Sprite{};
  if (v.isNull()) return;
  if (v.isString()) {
    out.texture = v.string();
    checkEmoji(out.texture, r);
    return;
  }
  if (!v.isObject()) return r.expected("a sprite (\"emoji:...\", a texture path or an object)", v);

  std::string half;
  for (const auto& [key, value] : v.members()) {
    auto at = r.field(key);
    if (key == "emoji") {
      std::string emoji;
      readString(value, emoji, r);
      if (!out.texture.empty()) r.error("a sprite takes either \"emoji\" or \"texture\"");
      out.texture = "emoji:" + emoji;
    } else if (key == "texture") {
      if (!out.texture.empty()) r.error("a sprite takes either \"emoji\" or \"texture\"");
      readString(value, out.texture, r);
    } else if (key == "region") {
      float uv[4];
      if (!numbersInto(value, uv, 4, 4)) {
        r.expected("[u0, v0, u1, v1]", value);
        continue;
      }
      out.region = {uv[0], uv[1], uv[2], uv[3]};
    } else if (key == "size") {
      readVec2(value, out.size, r);
    } else if (key == "pivot") {
      readVec2(value, out.pivot, r);
    } else if (key == "half") {
      readString(value, half, r);
      // A value that isn't a string was already reported by readString, so the isString test
      // avoids a second error.
      if (half != "upper" && half != "lower" && value.isString()) r.expected("\"upper\" or \"lower\"", value);
    } else if (!key.starts_with("_")) {
      r.error("unknown sprite key \"" + std::string(key) + "\" (emoji, texture, region, size, pivot, half)");
    }
  }
  // When checkEmoji fails it has emptied the texture, so the short circuit avoids a misleading
  // "needs" error on top of its own.
  if (checkEmoji(out.texture, r) && out.texture.empty()) r.error("a sprite object needs \"emoji\" or \"texture\"");
  // The half is taken after the loop, so it works on the finished sprite whatever the order of the
  // keys.
  if (half == "upper") out = out.upperHalf();
  if (half == "lower") out = out.lowerHalf();
}

}  // namespace eng
