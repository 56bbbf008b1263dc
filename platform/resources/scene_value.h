// A parsed scene file, held compactly: every value of a document lives in
// blocks the document owns, so that making a document costs a few
// allocations and freeing it as few, however many values it holds (the game
// scene has some thirty thousand). Values are read-only once made; the
// loader walks them and lets the document go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace eng {

class SceneValue {
 public:
  // The kinds of the JSON library: a whole number without a sign is
  // Unsigned, with one Integer.
  enum class Kind : std::uint8_t { Null, Bool, Integer, Unsigned, Float, String, List, Object };
  struct Member;

  SceneValue() = default;

  Kind kind() const { return kind_; }
  bool isNull() const { return kind_ == Kind::Null; }
  bool isBool() const { return kind_ == Kind::Bool; }
  bool isNumber() const { return kind_ == Kind::Integer || kind_ == Kind::Unsigned || kind_ == Kind::Float; }
  bool isWhole() const { return kind_ == Kind::Integer || kind_ == Kind::Unsigned; }
  bool isUnsigned() const { return kind_ == Kind::Unsigned; }
  bool isFloat() const { return kind_ == Kind::Float; }
  bool isString() const { return kind_ == Kind::String; }
  bool isList() const { return kind_ == Kind::List; }
  bool isObject() const { return kind_ == Kind::Object; }

  // Each for its own kind; the numbers convert between their kinds.
  bool boolean() const { return u_.boolean; }
  double number() const;
  long long whole() const;
  unsigned long long unsignedWhole() const;
  std::string_view string() const { return {u_.chars, size_}; }

  // The number of items of a list or members of an object; 0 for other kinds.
  std::size_t size() const { return kind_ == Kind::List || kind_ == Kind::Object ? size_ : 0; }
  // The items of a list (nothing for other kinds).
  const SceneValue& operator[](std::size_t i) const { return u_.items[i]; }
  const SceneValue* begin() const { return kind_ == Kind::List ? u_.items : nullptr; }
  const SceneValue* end() const { return kind_ == Kind::List ? u_.items + size_ : nullptr; }
  // The members of an object in file order (nothing for other kinds).
  std::span<const Member> members() const;
  // The member's value, or null when there is none (or this is no object).
  const SceneValue* find(std::string_view key) const;

 private:
  friend class SceneDocumentBuilder;

  Kind kind_ = Kind::Null;
  std::uint32_t size_ = 0;  // bytes of a string, items of a list, members of an object
  union {
    bool boolean;
    std::int64_t integer;
    std::uint64_t unsignedInteger;
    double floating;
    const char* chars;
    const SceneValue* items;
    const Member* members;
  } u_{};
};

struct SceneValue::Member {
  std::string_view key;
  SceneValue value;
};

inline std::span<const SceneValue::Member> SceneValue::members() const {
  if (kind_ != Kind::Object) return {};
  return {u_.members, size_};
}

// Owns the values of one parsed file. Moving it keeps every value where it is.
class SceneDocument {
 public:
  SceneDocument() = default;
  const SceneValue& root() const { return root_; }

 private:
  friend class SceneDocumentBuilder;
  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  SceneValue root_;
};

// Makes a document's values: the quick reader as it reads, and the copy of
// a document the JSON library parsed.
class SceneDocumentBuilder {
 public:
  // Nullopt when a string, list or object is too large to hold (4 GiB).
  static std::optional<SceneDocument> copyOf(const nlohmann::ordered_json& json);

  SceneValue null() const { return {}; }
  SceneValue boolean(bool b) const;
  SceneValue integer(std::int64_t v) const;
  SceneValue unsignedInteger(std::uint64_t v) const;
  SceneValue floating(double v) const;
  // The text is copied into the document; nullopt when too long.
  std::optional<SceneValue> string(std::string_view text);
  // The items and members are copied into the document. A repeated key
  // keeps its first place and takes the last value, as the JSON library has it.
  std::optional<SceneValue> list(std::span<const SceneValue> items);
  std::optional<SceneValue> object(std::span<const SceneValue::Member> members);

  SceneDocument finish(SceneValue root) &&;

 private:
  void* allocate(std::size_t bytes, std::size_t alignment);

  SceneDocument document_;
  std::byte* free_ = nullptr;
  std::size_t left_ = 0;
  std::size_t nextBlock_ = 0;
};

// The value as the JSON library holds it: for messages, and for tests.
nlohmann::ordered_json toJson(const SceneValue& value);

}  // namespace eng
