/*
 * Ties two component types to string names; the strings, not the C++ identifiers, must keep
 * matching the scene data, including the panel's two fields.
 */
#include "ads/ad_components.h"

#include "ads/cross_promo_panel.h"
#include "ads/vantad_manager.h"
#include "platform/resources/component_registry.h"
#include "platform/ui/ui_live_picture.h"
#include "platform/ui/ui_text.h"

namespace glyph {

void registerAdComponents(eng::ComponentRegistry& registry) {
  registry.component<VANTADManager>("VANTADManager");
  registry.component<CrossPromoPanel>("CrossPromoPanel")
      .field("Name", &CrossPromoPanel::Name)
      .field("player", &CrossPromoPanel::player);
}

}  // namespace glyph
