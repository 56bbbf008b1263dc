#include "ads/ad_components.h"

#include "ads/vantad_manager.h"
#include "platform/resources/component_registry.h"

namespace glyph {

void registerAdComponents(eng::ComponentRegistry& registry) { registry.component<VANTADManager>("VANTADManager"); }

}  // namespace glyph
