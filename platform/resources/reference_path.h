// References written in scene files: "@Canvas/finish/title" names an object
// from a root, "@./tile" and "@../slot" from the object holding the field,
// and a ":Type" suffix names a component of that object.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class SceneObject;

struct ReferencePath {
  std::string path;           // without '@' and without the component type
  std::string componentType;  // empty: the object itself
  bool relative = false;      // starts at the field's object, not at a root
};

// Nullopt unless text is "@" followed by a non-empty path.
std::optional<ReferencePath> parseReference(std::string_view text);

// The object the path names, or null. roots answers a root by name.
SceneObject* resolveReference(const ReferencePath& ref, SceneObject* base,
                              const std::function<SceneObject*(std::string_view)>& roots);

}  // namespace eng
