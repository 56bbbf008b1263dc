#include "levels/level_components.h"

#include "platform/resources/component_registry.h"

namespace glyph {

// Each level type adds its registration here, one block per type.
void registerLevelComponents(eng::ComponentRegistry& registry) { (void)registry; }

}  // namespace glyph
