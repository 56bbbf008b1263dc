// How each kind of field value is read from a scene file: numbers, bools,
// strings, vectors, colours, sprites, enumerations, value records, lists and
// references to objects and components. A reader writes into the field in
// place and reports what does not fit; references are bound later, so the
// field's address must not change while a scene loads.
#pragma once

#include <array>
#include <concepts>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/base/color.h"
#include "platform/base/vec.h"
#include "platform/gfx/sprite.h"
#include "platform/resources/field_reader.h"
#include "platform/scene/scene_object.h"

namespace eng {

// The non-template readers; each reports its own error and answers false.
bool readInteger(const SceneValue& v, long long min, unsigned long long max, long long& out, FieldReader& r);
bool readNumber(const SceneValue& v, double& out, FieldReader& r);
// A number that a float holds (beyond its range a conversion is undefined).
bool isFloat(const SceneValue& v);
void readBool(const SceneValue& v, bool& out, FieldReader& r);
void readString(const SceneValue& v, std::string& out, FieldReader& r);
void readVec2(const SceneValue& v, Vec2& out, FieldReader& r);
void readVec3(const SceneValue& v, Vec3& out, FieldReader& r);
void readColor(const SceneValue& v, Color& out, FieldReader& r);
void readSprite(const SceneValue& v, Sprite& out, FieldReader& r);

template <class T>
inline constexpr bool kUnsupportedField = false;

// Anything not matched below: an enumeration or a value record, both of
// which must be registered.
template <class T>
struct FieldTraits {
  static void read(const SceneValue& v, T& out, FieldReader& r) {
    if constexpr (std::is_enum_v<T>) {
      if (auto value = r.enumValue(typeid(T), v)) out = static_cast<T>(*value);
    } else if constexpr (std::is_class_v<T> && std::is_default_constructible_v<T>) {
      r.readRecord(typeid(T), &out, v);
    } else {
      static_assert(kUnsupportedField<T>, "this field type cannot be read from a scene file");
    }
  }
};

template <class T>
requires(std::integral<T> && !std::same_as<T, bool>) struct FieldTraits<T> {
  static void read(const SceneValue& v, T& out, FieldReader& r) {
    long long value = 0;
    if (readInteger(v, static_cast<long long>(std::numeric_limits<T>::min()),
                    static_cast<unsigned long long>(std::numeric_limits<T>::max()), value, r))
      out = static_cast<T>(value);
  }
};

template <std::floating_point T>
struct FieldTraits<T> {
  static void read(const SceneValue& v, T& out, FieldReader& r) {
    double value = 0;
    if (!readNumber(v, value, r)) return;
    if (value > static_cast<double>(std::numeric_limits<T>::max()) ||
        value < static_cast<double>(std::numeric_limits<T>::lowest()))
      return r.error("the value " + std::to_string(value) + " is out of range for this field");
    out = static_cast<T>(value);
  }
};

template <>
struct FieldTraits<bool> {
  static void read(const SceneValue& v, bool& out, FieldReader& r) { readBool(v, out, r); }
};
template <>
struct FieldTraits<std::string> {
  static void read(const SceneValue& v, std::string& out, FieldReader& r) { readString(v, out, r); }
};
template <>
struct FieldTraits<Vec2> {
  static void read(const SceneValue& v, Vec2& out, FieldReader& r) { readVec2(v, out, r); }
};
template <>
struct FieldTraits<Vec3> {
  static void read(const SceneValue& v, Vec3& out, FieldReader& r) { readVec3(v, out, r); }
};
template <>
struct FieldTraits<Color> {
  static void read(const SceneValue& v, Color& out, FieldReader& r) { readColor(v, out, r); }
};
template <>
struct FieldTraits<Sprite> {
  static void read(const SceneValue& v, Sprite& out, FieldReader& r) { readSprite(v, out, r); }
};

// Finds what a reference to a T designates on its target object: the object
// itself, or its component of type T (or of the named type, which must be a T).
template <class T>
std::optional<std::string> referenceTarget(SceneObject& target, std::string_view typeName, FieldReader& r, T*& out) {
  if constexpr (std::is_same_v<T, SceneObject>) {
    if (!typeName.empty()) return "names a component (:" + std::string(typeName) + ") but the field holds an object";
    out = &target;
    return std::nullopt;
  } else {
    static_assert(std::is_base_of_v<Component, T>, "references hold scene objects or components");
    Component* found = nullptr;
    if (typeName.empty()) {
      found = target.get<T>();
      if (!found) return "object has no " + r.nameOf(typeid(T)) + " component";
    } else if (auto problem = r.componentNamed(target, typeName, found)) {
      return problem;
    }
    out = dynamic_cast<T*>(found);
    if (!out) return std::string(typeName) + " is not a " + r.nameOf(typeid(T));
    return std::nullopt;
  }
}

template <class T>
void readReference(const SceneValue& v, FieldReader& r, std::function<void(T*)> assign) {
  if (v.isNull()) return;
  if (!v.isString()) return r.expected("a reference \"@path\"", v);
  r.deferReference(v.string(),
                   [assign = std::move(assign)](SceneObject& target, std::string_view typeName,
                                                FieldReader& reader) -> std::optional<std::string> {
                     T* found = nullptr;
                     if (auto problem = referenceTarget<T>(target, typeName, reader, found)) return problem;
                     assign(found);
                     return std::nullopt;
                   });
}

template <class T>
struct FieldTraits<T*> {
  static void read(const SceneValue& v, T*& out, FieldReader& r) {
    out = nullptr;
    readReference<T>(v, r, [&out](T* target) { out = target; });
  }
};

template <class T>
struct FieldTraits<Weak<T>> {
  static void read(const SceneValue& v, Weak<T>& out, FieldReader& r) {
    out.reset();
    readReference<T>(v, r, [&out](T* target) {
      if constexpr (std::is_same_v<T, SceneObject>)
        out = target->weak();
      else
        out = target->template weakAs<T>();
    });
  }
};

template <class T, class A>
struct FieldTraits<std::vector<T, A>> {
  static void read(const SceneValue& v, std::vector<T, A>& out, FieldReader& r) {
    if (!v.isList()) return r.expected("a list", v);
    out.clear();
    out.resize(v.size());  // sized once: deferred references point into the elements
    for (std::size_t i = 0; i < v.size(); ++i) {
      auto at = r.index(i);
      FieldTraits<T>::read(v[i], out[i], r);
    }
  }
};

template <class A>
struct FieldTraits<std::vector<bool, A>> {
  static void read(const SceneValue& v, std::vector<bool, A>& out, FieldReader& r) {
    if (!v.isList()) return r.expected("a list", v);
    out.assign(v.size(), false);
    for (std::size_t i = 0; i < v.size(); ++i) {
      auto at = r.index(i);
      bool b = false;
      readBool(v[i], b, r);
      out[i] = b;
    }
  }
};

template <class T, std::size_t N>
struct FieldTraits<std::array<T, N>> {
  static void read(const SceneValue& v, std::array<T, N>& out, FieldReader& r) {
    if (!v.isList() || v.size() != N) return r.expected("a list of " + std::to_string(N) + " values", v);
    for (std::size_t i = 0; i < N; ++i) {
      auto at = r.index(i);
      FieldTraits<T>::read(v[i], out[i], r);
    }
  }
};

}  // namespace eng
