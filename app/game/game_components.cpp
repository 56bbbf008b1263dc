#include "app/game/game_components.h"

#include "ads/ad_components.h"
#include "analytics/ab_test_utils.h"
#include "core/core_components.h"
#include "levels/level_components.h"
#include "platform/resources/component_registry.h"
#include "screens/screen_components.h"

namespace glyph {

void registerGameComponents(eng::ComponentRegistry& registry) {
  // The core first: the level types and pages name its bases.
  registerCoreComponents(registry);
  registerAdComponents(registry);
  registerScreenComponents(registry);
  registerLevelComponents(registry);
  // Settles the install's experiment group when the scene starts.
  registry.component<ABTestUtils>("ABTestUtils");
}

}  // namespace glyph
