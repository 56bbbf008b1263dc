/*
 * Stores a scene as small tagged values whose text, lists and members lie in memory blocks owned
 * by the document. The builder works from the leaves up: a container copies its finished children
 * into the blocks, and those copies still point at the same text and nested arrays. What points
 * into the blocks is valid only while they live. Finishing comes last and hands blocks and root
 * over together. A JSON tree can be copied in this way and turned back.
 */
#include "platform/resources/scene_value.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace eng {

namespace {

// Sizes are stored in 32 bits. Text, lists and objects are checked against this before the cast,
// as 4294967296 would otherwise be stored as 0.
constexpr std::size_t kMaxSize = std::numeric_limits<std::uint32_t>::max();
// A small file fits its first block; a large one takes a few, each twice
// the one before up to a size the memory allocator still serves from its
// pool (larger blocks would each be mapped from the system and back).
constexpr std::size_t kFirstBlock = 8 * 1024;
constexpr std::size_t kLargestBlock = 64 * 1024;

}  // namespace

// Integers beyond 2^53 in magnitude may be rounded, since a double cannot hold each of them.
double SceneValue::number() const {
  switch (kind_) {
    case Kind::Integer:
      return static_cast<double>(u_.integer);
    case Kind::Unsigned:
      return static_cast<double>(u_.unsignedInteger);
    case Kind::Float:
      return u_.floating;
    default:
      return 0;
  }
}

// A float loses its fraction toward zero (-2.9 gives -2) and must fit the result type, or the cast
// is undefined. An unsigned value above the signed maximum wraps to a negative one.
long long SceneValue::whole() const {
  switch (kind_) {
    case Kind::Integer:
      return u_.integer;
    case Kind::Unsigned:
      return static_cast<long long>(u_.unsignedInteger);
    case Kind::Float:
      return static_cast<long long>(u_.floating);
    default:
      return 0;
  }
}

// A negative integer wraps, so -1 gives 18446744073709551615. A float must lie above -1 and below
// 2^64 for the cast to be defined.
unsigned long long SceneValue::unsignedWhole() const {
  switch (kind_) {
    case Kind::Integer:
      return static_cast<unsigned long long>(u_.integer);
    case Kind::Unsigned:
      return u_.unsignedInteger;
    case Kind::Float:
      return static_cast<unsigned long long>(u_.floating);
    default:
      return 0;
  }
}

// Searches linearly and returns a pointer to the stored value, not a copy. Objects made by the
// builder hold each key once, so the first match is the only one.
const SceneValue* SceneValue::find(std::string_view key) const {
  for (const Member& m : members())
    if (m.key == key) return &m.value;
  return nullptr;
}

SceneValue SceneDocumentBuilder::boolean(bool b) const {
  SceneValue v;
  v.kind_ = SceneValue::Kind::Bool;
  v.u_.boolean = b;
  return v;
}

SceneValue SceneDocumentBuilder::integer(std::int64_t i) const {
  SceneValue v;
  v.kind_ = SceneValue::Kind::Integer;
  v.u_.integer = i;
  return v;
}

SceneValue SceneDocumentBuilder::unsignedInteger(std::uint64_t u) const {
  SceneValue v;
  v.kind_ = SceneValue::Kind::Unsigned;
  v.u_.unsignedInteger = u;
  return v;
}

SceneValue SceneDocumentBuilder::floating(double d) const {
  SceneValue v;
  v.kind_ = SceneValue::Kind::Float;
  v.u_.floating = d;
  return v;
}

// Hands out the next aligned bytes of the current block. Nothing is freed singly and no
// destructors run on what is placed here, so it suits only types that need none.
void* SceneDocumentBuilder::allocate(std::size_t bytes, std::size_t alignment) {
  // With alignment 8 and an address that leaves remainder 5, pad is (8 - 5) % 8 = 3; the outer
  // remainder turns a full 8 into 0 when the address is aligned already.
  std::size_t pad = free_ ? (alignment - reinterpret_cast<std::uintptr_t>(free_) % alignment) % alignment : 0;
  if (!free_ || pad + bytes > left_) {
    // Sizes run 8, 16, 32, then 64 KiB from there on. An oversized request doesn't alter this
    // sequence, and the unused tail of the previous block is given up.
    nextBlock_ = nextBlock_ == 0 ? kFirstBlock : std::min(kLargestBlock, 2 * nextBlock_);
    // Blocks come aligned for any value; a value larger than a block gets its own.
    const std::size_t size = std::max(nextBlock_, bytes);
    document_.blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
    free_ = document_.blocks_.back().get();
    left_ = size;
    pad = 0;
  }
  std::byte* at = free_ + pad;
  free_ = at + bytes;
  left_ -= pad + bytes;
  return at;
}

std::optional<SceneValue> SceneDocumentBuilder::string(std::string_view text) {
  if (text.size() > kMaxSize) return std::nullopt;
  SceneValue v;
  v.kind_ = SceneValue::Kind::String;
  v.size_ = static_cast<std::uint32_t>(text.size());
  if (!text.empty()) {
    char* chars = static_cast<char*>(allocate(text.size(), 1));
    std::memcpy(chars, text.data(), text.size());
    v.u_.chars = chars;
  } else {
    // An empty string takes no block memory but still gets a valid pointer.
    v.u_.chars = "";
  }
  return v;
}

std::optional<SceneValue> SceneDocumentBuilder::list(std::span<const SceneValue> items) {
  if (items.size() > kMaxSize) return std::nullopt;
  SceneValue v;
  v.kind_ = SceneValue::Kind::List;
  v.size_ = static_cast<std::uint32_t>(items.size());
  if (!items.empty()) {
    auto* out = static_cast<SceneValue*>(allocate(items.size_bytes(), alignof(SceneValue)));
    std::uninitialized_copy(items.begin(), items.end(), out);
    v.u_.items = out;
  }
  return v;
}

// A repeated key keeps its first position and takes its last value: a:1, b:2, a:3 becomes a:3,
// b:2.
std::optional<SceneValue> SceneDocumentBuilder::object(std::span<const SceneValue::Member> members) {
  if (members.size() > kMaxSize) return std::nullopt;
  SceneValue v;
  v.kind_ = SceneValue::Kind::Object;
  if (members.empty()) return v;

  bool repeated = false;
  // Up to 16 members, comparing pairs takes at most 120 comparisons and no allocation; larger
  // objects sort views of their keys, leaving the members' own order alone.
  if (members.size() <= 16) {
    for (std::size_t i = 1; i < members.size() && !repeated; ++i)
      for (std::size_t j = 0; j < i && !repeated; ++j) repeated = members[i].key == members[j].key;
  } else {
    std::vector<std::string_view> keys;
    keys.reserve(members.size());
    for (const auto& m : members) keys.push_back(m.key);
    std::sort(keys.begin(), keys.end());
    repeated = std::adjacent_find(keys.begin(), keys.end()) != keys.end();
  }

  // Room is taken for every member given; with repeated keys the end of it stays unused, and size_
  // counts only those kept.
  auto* out = static_cast<SceneValue::Member*>(allocate(members.size_bytes(), alignof(SceneValue::Member)));
  std::size_t count = 0;
  if (!repeated) {
    std::uninitialized_copy(members.begin(), members.end(), out);
    count = members.size();
  } else {
    for (const auto& m : members) {
      auto* const end = out + count;
      auto* const same = std::find_if(out, end, [&](const SceneValue::Member& e) { return e.key == m.key; });
      if (same != end)
        same->value = m.value;
      else
        std::uninitialized_copy_n(&m, 1, out + count++);
    }
  }
  v.size_ = static_cast<std::uint32_t>(count);
  v.u_.members = out;
  return v;
}

// Uses up the builder. The blocks are held through pointers, so moving the document leaves them in
// place and the root's pointers stay valid.
SceneDocument SceneDocumentBuilder::finish(SceneValue root) && {
  document_.root_ = root;
  return std::move(document_);
}

namespace {

// Recurses once per nesting level and gathers children in a temporary vector before the builder
// copies them. A child that fails makes the whole copy fail.
std::optional<SceneValue> copyValue(const nlohmann::ordered_json& json, SceneDocumentBuilder& builder) {
  using Kind = nlohmann::ordered_json::value_t;
  switch (json.type()) {
    case Kind::boolean:
      return builder.boolean(json.get<bool>());
    case Kind::number_integer:
      return builder.integer(json.get<std::int64_t>());
    case Kind::number_unsigned:
      return builder.unsignedInteger(json.get<std::uint64_t>());
    case Kind::number_float:
      return builder.floating(json.get<double>());
    case Kind::string:
      return builder.string(json.get_ref<const std::string&>());
    case Kind::array: {
      std::vector<SceneValue> items;
      items.reserve(json.size());
      for (const auto& item : json) {
        std::optional<SceneValue> v = copyValue(item, builder);
        if (!v) return std::nullopt;
        items.push_back(*v);
      }
      return builder.list(items);
    }
    case Kind::object: {
      std::vector<SceneValue::Member> members;
      members.reserve(json.size());
      for (const auto& [key, value] : json.items()) {
        std::optional<SceneValue> k = builder.string(key);
        std::optional<SceneValue> v = copyValue(value, builder);
        if (!k || !v) return std::nullopt;
        // The key must view the builder's copy, not the JSON string, so that it outlives the
        // source tree.
        members.push_back({k->string(), *v});
      }
      return builder.object(members);
    }
    default:  // null, and the binary values no text has
      return builder.null();
  }
}

}  // namespace

// On failure the local builder goes, and the blocks filled so far go with it.
std::optional<SceneDocument> SceneDocumentBuilder::copyOf(const nlohmann::ordered_json& json) {
  SceneDocumentBuilder builder;
  std::optional<SceneValue> root = copyValue(json, builder);
  if (!root) return std::nullopt;
  return std::move(builder).finish(*root);
}

// Makes a deep copy that no longer depends on the document. Signed and unsigned integers stay
// apart, and members keep their order.
nlohmann::ordered_json toJson(const SceneValue& value) {
  switch (value.kind()) {
    case SceneValue::Kind::Null:
      return nullptr;
    case SceneValue::Kind::Bool:
      return value.boolean();
    case SceneValue::Kind::Integer:
      return static_cast<std::int64_t>(value.whole());
    case SceneValue::Kind::Unsigned:
      return static_cast<std::uint64_t>(value.unsignedWhole());
    case SceneValue::Kind::Float:
      return value.number();
    case SceneValue::Kind::String:
      return std::string(value.string());
    case SceneValue::Kind::List: {
      nlohmann::ordered_json list = nlohmann::ordered_json::array();
      for (const SceneValue& item : value) list.push_back(toJson(item));
      return list;
    }
    case SceneValue::Kind::Object: {
      nlohmann::ordered_json object = nlohmann::ordered_json::object();
      for (const auto& m : value.members()) object[std::string(m.key)] = toJson(m.value);
      return object;
    }
  }
  // Reached only by a kind that none of the cases handles.
  return nullptr;
}

}  // namespace eng
