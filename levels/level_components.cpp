#include "levels/level_components.h"

#include "core/level.h"
#include "levels/normallevel_manager.h"
#include "platform/resources/component_registry.h"

namespace glyph {

// Each level type adds its registration here, one block per type. The core
// components (Level, LevelData, SetType) must be registered first.
void registerLevelComponents(eng::ComponentRegistry& registry) {
  registry.component<NormallevelManager>("NormallevelManager")
      .inherits<Level>()
      .field("FieldType", &NormallevelManager::FieldType)
      .field("normalPairs", &NormallevelManager::normalPairs);
}

}  // namespace glyph
