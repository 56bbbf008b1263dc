// The cross-promotion popup's own component, set up in the popup template:
// it shows the promoted app's name and clip, and reports a tap on its
// install button (bound to InstallClick) through OnClick.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "ads/promo_file.h"
#include "platform/scene/component.h"
#include "platform/scene/weak.h"

namespace eng {
class UiText;
}

namespace glyph {

class CrossPromoPanel : public eng::ComponentOf<CrossPromoPanel> {
 public:
  static constexpr float kPlaybackSpeed = 1.5f;

  eng::Weak<eng::UiText> Name;
  std::function<void()> OnClick;

  // Fills the panel for promo; clip is the promotion's clip file, none
  // leaves the panel without video.
  void Show(const PromoFile& promo, const std::optional<std::filesystem::path>& clip);
  void InstallClick();

  // A copy made from the template carries no click handler.
  CrossPromoPanel() = default;
  CrossPromoPanel(const CrossPromoPanel& other) : ComponentOf(other), Name(other.Name) {}
  void remapReferences(const eng::CloneMap& map) override;
};

}  // namespace glyph
