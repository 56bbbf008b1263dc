// Cross-promotion as the ad broker sees it: one more "ad" that is ready once
// a promotion has been picked, is shown in a rectangle of the screen and
// hidden again, reports "ad_show" and "ad_click", and raises OnClick when
// the panel is tapped. Each broker holds one; they all drive the one
// CrossPromo of the process.
#pragma once

#include <memory>
#include <optional>

#include "ads/ad_event.h"
#include "ads/promo_file.h"

namespace eng {
class UiRect;
class World;
}  // namespace eng

namespace glyph {

class CrossPromoView {
 public:
  // The analytics' names for this kind of ad.
  static constexpr const char* kAdPlatform = "cross_promo";

  explicit CrossPromoView(eng::World& world) : world_(world) {}
  CrossPromoView(const CrossPromoView&) = delete;
  CrossPromoView& operator=(const CrossPromoView&) = delete;

  // Raised on a tap of the panel, with no sender and empty arguments.
  AdEvent OnClick;

  // Brings the controller and the catalogue up and picks a first promotion.
  void Init();
  bool IsReady() const { return isReady; }
  // Shows the promotion picked last in container; with none picked it shows
  // and reports nothing. Not ready afterwards, until the next Hide.
  void ShowCrossPromo(eng::UiRect* container);
  // Removes the panel and picks the next promotion, which makes the view
  // ready again.
  void Hide();
  void Load();

  const std::optional<PromoFile>& promoFile() const { return promoFile_; }

 private:
  void HandleOnloaded(const std::optional<PromoFile>& promo);
  void HandleClick();
  void logAdEvent(const char* eventId) const;

  eng::World& world_;
  // The controller's handlers outlive a view that goes first; they check it.
  std::shared_ptr<CrossPromoView*> self_ = std::make_shared<CrossPromoView*>(this);
  bool isReady = false;
  std::optional<PromoFile> promoFile_;  // the last one picked
};

}  // namespace glyph
