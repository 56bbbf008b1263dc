// The cross-promotion popup's own component, set up in the popup template:
// it shows the promoted app's name, plays its clip looped at one and a half
// times its speed on the video surface, and reports a tap on its install
// button (bound to InstallClick) through OnClick.
#pragma once

#include <functional>
#include <memory>

#include "ads/promo_file.h"
#include "platform/scene/component.h"
#include "platform/scene/weak.h"
#include "platform/video/clip_player.h"

namespace eng {
class UiLivePicture;
class UiText;
}  // namespace eng

namespace glyph {

class CrossPromoPanel : public eng::ComponentOf<CrossPromoPanel> {
 public:
  static constexpr double kPlaybackSpeed = 1.5;

  eng::Weak<eng::UiText> Name;
  eng::Weak<eng::UiLivePicture> player;  // the video surface
  std::function<void()> OnClick;

  CrossPromoPanel() = default;
  // A copy made from the template has its fields, but no clip or handler.
  CrossPromoPanel(const CrossPromoPanel& other) : ComponentOf(other), Name(other.Name), player(other.player) {}
  ~CrossPromoPanel() override;

  // Fills the panel for promo and starts clip, if there is one; without a
  // clip the surface stays empty.
  void Show(const PromoFile& promo, std::unique_ptr<eng::ClipPlayer> clip);
  void InstallClick();

  const eng::ClipPlayer* clip() const { return clip_.get(); }
  void remapReferences(const eng::CloneMap& map) override;

 private:
  double now() const;
  void present();

  std::unique_ptr<eng::ClipPlayer> clip_;
  double startedAt_ = 0;
};

}  // namespace glyph
