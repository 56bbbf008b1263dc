/*
 * Splits a reference into path and component type, then walks the path through the scene name by
 * name. parseReference checks the form alone and needs no scene; resolveReference answers null at
 * the first step that leads nowhere. The component type is left to the caller, who gets just the
 * object.
 */
#include "platform/resources/reference_path.h"

#include "platform/scene/scene_object.h"

namespace eng {

std::optional<ReferencePath> parseReference(std::string_view text) {
  if (text.size() < 2 || text.front() != '@') return std::nullopt;
  text.remove_prefix(1);
  ReferencePath ref;
  // The last colon splits: "@Canvas/finish:UiText" gives "Canvas/finish" and "UiText", while
  // "@Canvas:" is refused.
  if (const auto colon = text.rfind(':'); colon != std::string_view::npos) {
    ref.componentType = std::string(text.substr(colon + 1));
    text = text.substr(0, colon);
    if (ref.componentType.empty()) return std::nullopt;
  }
  if (text.empty() || text.back() == '/') return std::nullopt;
  ref.relative = text == "." || text == ".." || text.starts_with("./") || text.starts_with("../");
  if (!ref.relative && text.front() == '/') return std::nullopt;
  ref.path = std::string(text);
  return ref;
}

SceneObject* resolveReference(const ReferencePath& ref, SceneObject* base,
                              const std::function<SceneObject*(std::string_view)>& roots) {
  std::string_view rest = ref.path;
  if (ref.relative && !base) return nullptr;
  SceneObject* at = ref.relative ? base : nullptr;
  bool first = !ref.relative;
  while (!rest.empty()) {
    const auto slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    // Only the first part of an absolute path is a root's name.
    if (first) {
      at = roots(part);
      first = false;
    } else if (part == "." || part.empty()) {
      continue;
    } else if (part == "..") {
      at = at->parent();
    } else {
      at = at->findChild(part);
    }
    if (!at) return nullptr;
  }
  return at;
}

}  // namespace eng
