#include "ads/cross_promo_panel.h"

#include "platform/resources/reference_remap.h"
#include "platform/ui/ui_text.h"

namespace glyph {

void CrossPromoPanel::Show(const PromoFile& promo, const std::optional<std::filesystem::path>&) {
  if (eng::UiText* label = Name.get()) label->setText(promo.gameName);
}

void CrossPromoPanel::InstallClick() {
  if (OnClick) OnClick();
}

void CrossPromoPanel::remapReferences(const eng::CloneMap& map) { eng::remapFields(map, Name); }

}  // namespace glyph
