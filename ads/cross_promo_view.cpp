/*
 * Connects one ad broker's view to the process-wide controller, which does the picking and the
 * showing. Init installs the handlers and asks for a pick; the answer comes back through
 * HandleOnloaded, which alone turns the view ready. Showing uses that readiness up, and Hide asks
 * for the next pick.
 */
#include "ads/cross_promo_view.h"

#include "ads/cross_promo.h"
#include "analytics/statistics_controller.h"
#include "platform/os/os_services.h"
#include "platform/scene/world.h"

namespace glyph {

void CrossPromoView::Init() {
  CrossPromo& promo = CrossPromo::Instance(world_);
  std::weak_ptr<CrossPromoView*> self = self_;
  promo.OnLoaded = [self](const std::optional<PromoFile>& picked) {
    if (auto view = self.lock()) (*view)->HandleOnloaded(picked);
  };
  promo.OnClick = [self] {
    if (auto view = self.lock()) (*view)->HandleClick();
  };
  // The handlers are in place before these two calls, so a pick answered during either of them
  // still reaches the view.
  promo.Initialize();
  promo.Load();
}

void CrossPromoView::Load() {
  if (CrossPromo* promo = CrossPromo::Instance()) promo->Load();
}

void CrossPromoView::HandleOnloaded(const std::optional<PromoFile>& picked) {
  promoFile_ = picked;
  isReady = picked.has_value();
}

void CrossPromoView::ShowCrossPromo(eng::UiRect* container) {
  CrossPromo* promo = CrossPromo::Instance();
  if (!promo || !promo->PromoFile) return;
  const bool shown = promo->ShowCrossPromo(container);
  isReady = false;
  // Only a panel that is on screen counts as an impression.
  if (shown) logAdEvent("ad_show");
}

void CrossPromoView::Hide() {
  // Cleared before Load: a pick answered within that call sets the flag again, and clearing it
  // afterwards would lose that.
  isReady = false;
  if (CrossPromo* promo = CrossPromo::Instance()) {
    promo->Hide();
    promo->Load();
  }
}

void CrossPromoView::HandleClick() {
  logAdEvent("ad_click");
  OnClick.raise(nullptr, AdEventArgs{});
}

void CrossPromoView::logAdEvent(const char* eventId) const {
  StatisticsController* events = StatisticsController::Instance();
  CrossPromo* promo = CrossPromo::Instance();
  // The event's code comes from the controller's current promotion, so without one nothing is
  // logged.
  if (!events || !promo || !promo->PromoFile) return;
  auto* os = world_.services().find<eng::OsServices>();
  events->LogEvent(eventId, {{"unitid", os ? os->packageIdentifier() : std::string()},
                             {"platform", kAdPlatform},
                             {"type", kAdPlatform},
                             {"code", promo->PromoFile->storeId}});
}

}  // namespace glyph
