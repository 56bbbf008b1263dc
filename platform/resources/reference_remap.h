// Points a template copy's references into the copy: the helper a
// component's remapReferences override calls with its reference fields,
//   void remapReferences(const CloneMap& m) override { remapFields(m, target, tiles, columns); }
// Lists and arrays are walked; a value record takes part through its own
// remapReferences(const CloneMap&) member.
#pragma once

#include <array>
#include <type_traits>
#include <vector>

#include "platform/scene/clone_map.h"
#include "platform/scene/scene_object.h"

namespace eng {

template <class T>
void remapField(const CloneMap& map, T& value) {
  if constexpr (std::is_pointer_v<T>) {
    if (value) value = map.map(value);
  } else if constexpr (requires { value.remapReferences(map); }) {
    value.remapReferences(map);
  } else if constexpr (requires {
                         value.get();
                         value.sameTarget(nullptr);
                       }) {
    value = map.map(value);  // a Weak
  } else if constexpr (requires { value.begin(); } && !std::is_same_v<T, std::string>) {
    for (auto& element : value) remapField(map, element);
  }
}

template <class... Fields>
void remapFields(const CloneMap& map, Fields&... fields) {
  (remapField(map, fields), ...);
}

}  // namespace eng
