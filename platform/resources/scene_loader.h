// Builds scene objects from scene files (the format is described in
// docs/scene-format.md). A file with any error is refused as a whole: every
// problem is reported with its file, object path and field, and nothing of
// the file reaches the world. Files the resources' read-ahead has parsed
// already are taken from it instead of being read again.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/resources/component_registry.h"
#include "platform/resources/resources.h"
#include "platform/resources/scene_error.h"
#include "platform/resources/scene_read_ahead.h"
#include "platform/scene/world.h"

namespace eng {

class SceneLoader {
 public:
  SceneLoader(const Resources& resources, const ComponentRegistry& registry)
      : resources_(resources), registry_(registry) {}

  struct Detached {
    std::vector<std::unique_ptr<SceneObject>> objects;  // the file's roots; empty when refused
    std::vector<SceneError> errors;
    bool ok() const { return errors.empty(); }
  };
  struct Added {
    std::vector<SceneObject*> roots;  // the file's roots, now in the world
    std::vector<SceneError> errors;
    bool ok() const { return errors.empty(); }
  };

  // The objects of the scene file at path, outside any world. Absolute
  // references that name none of the file's roots are looked up among the
  // roots of context, when given.
  Detached load(std::string_view path, const World* context = nullptr) const;
  // The same from text in memory; fileName stands for the file in messages.
  // Includes are read through the resources as usual.
  Detached parse(std::string_view text, std::string fileName, const World* context = nullptr) const;

  // Loads the file and adds its roots to the world (or under parent).
  Added loadInto(World& world, std::string_view path, SceneObject* parent = nullptr) const;

  // A template kept outside the world: a file holding exactly one object.
  // Null after logging when the file is refused.
  std::unique_ptr<SceneObject> loadTemplate(std::string_view path) const;

 private:
  Detached build(SceneReadAhead::Parsed parsed, std::string fileName, const World* context) const;

  const Resources& resources_;
  const ComponentRegistry& registry_;
};

}  // namespace eng
