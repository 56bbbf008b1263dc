/*
 * Keeps one promotion and at most one popup, between the catalogue service and the screen.
 * Initialize hooks the service's OnReady, Load asks for a pick, HandleReady stores it and
 * ShowCrossPromo clones the template for it; a tap returns through the panel's OnClick to
 * HandleClick. Callbacks handed out hold a weak reference to the controller and look it up again
 * before using it.
 */
#include "ads/cross_promo.h"

#include "ads/cross_promo_panel.h"
#include "ads/cross_promo_service.h"
#include "platform/base/log.h"
#include "platform/os/os_services.h"
#include "platform/resources/component_registry.h"
#include "platform/resources/resources.h"
#include "platform/resources/scene_loader.h"
#include "platform/scene/world.h"
#include "platform/time/routines.h"
#include "platform/ui/ui_rect.h"

namespace glyph {

CrossPromo& CrossPromo::Instance(eng::World& world) {
  if (CrossPromo* live = instance_.get()) return *live;
  eng::SceneObject& object = world.create("CrossPromo");
  world.keepAcrossScenes(object);
  return object.add<CrossPromo>();
}

CrossPromo::~CrossPromo() = default;

void CrossPromo::awake() {
  // A second controller waking while one is live stops here, without utils_ and without asking for
  // the identifier.
  if (instance_.get()) return;
  instance_ = weakAs<CrossPromo>();
  auto* os = services().find<eng::OsServices>();
  auto* network = services().find<NetworkUtils>();
  if (os && network)
    utils_ = std::make_unique<PromoUtils>(PromoUtils::Dependencies{*os, *network, services().get<eng::Log>()});
  requestAdvertisingIdentifier();
}

void CrossPromo::onDestroy() {
  // A duplicate's end must not unhook the live controller from the service.
  if (!instance_.sameTarget(this)) return;
  instance_.reset();
  if (CrossPromoService* service = CrossPromoService::Instance()) service->OnReady = nullptr;
}

void CrossPromo::requestAdvertisingIdentifier() {
  auto* os = services().find<eng::OsServices>();
  if (!os) return;
  eng::Log* log = &services().get<eng::Log>();
  eng::Weak<CrossPromo> self = weakAs<CrossPromo>();
  const bool accepted = os->requestAdvertisingIdentifier([self, log](const eng::AdvertisingIdAnswer& answer) {
    if (answer.trackingEnabled) {
      log->info("tracking is enabled " + answer.id);
      if (CrossPromo* promo = self.get(); promo && promo->utils_) promo->utils_->idfa = answer.id;
    } else {
      log->warning("tracking is not enabled " + answer.error);
    }
  });
  log->info(std::string("idfa enabled :") + (accepted ? "True" : "False"));
}

void CrossPromo::Initialize() {
  if (initialized) return;
  initialized = true;
  eng::Weak<CrossPromo> self = weakAs<CrossPromo>();
  CrossPromoService::Instance(*world()).OnReady = [self](const std::optional<glyph::PromoFile>& promo) {
    if (CrossPromo* controller = self.get()) controller->HandleReady(promo);
  };
}

void CrossPromo::Load() {
  if (world()) CrossPromoService::Instance(*world()).LoadNext();
}

void CrossPromo::HandleReady(const std::optional<glyph::PromoFile>& promo) {
  // Stored before OnLoaded runs, so a handler can call ShowCrossPromo at once and get this pick.
  PromoFile = promo;
  if (OnLoaded) OnLoaded(promo);
}

bool CrossPromo::loadTemplate() {
  if (popupTemplate) return true;
  if (templateFailed_) return false;
  popupTemplate = eng::SceneLoader(services().get<eng::Resources>(), services().get<eng::ComponentRegistry>())
                      .loadTemplate(kPopupTemplate);
  // A template without the panel counts as failed; ShowCrossPromo relies on this when it uses the
  // panel pointer unchecked.
  if (popupTemplate && !popupTemplate->get<CrossPromoPanel>()) popupTemplate.reset();
  if (!popupTemplate) {
    // Said once; later shows quietly show nothing.
    templateFailed_ = true;
    services().get<eng::Log>().error("cross promo: no popup template with a CrossPromoPanel at " +
                                     std::string(kPopupTemplate) + "; the panel is not shown");
  }
  return popupTemplate != nullptr;
}

bool CrossPromo::ShowCrossPromo(eng::UiRect* container) {
  if (!PromoFile || !container) return false;
  if (!loadTemplate()) return false;
  // Comes after the checks, so a show that fails them leaves the current popup up.
  Hide();

  std::unique_ptr<eng::SceneObject> copy = popupTemplate->instantiate();
  copy->setActive(true);
  // Clears the placement copied from the template, leaving the position to the container.
  copy->setLocalPosition({});
  copy->setLocalRotation(0);
  copy->setLocalScale({1, 1, 1});
  if (auto* rect = copy->get<eng::UiRect>()) rect->setAnchorOffset({});
  eng::SceneObject& shown = container->object().addChild(std::move(copy));
  popup = shown.weak();

  const glyph::PromoFile promo = *PromoFile;
  CrossPromoPanel* panel = shown.get<CrossPromoPanel>();
  CrossPromoService* service = CrossPromoService::Instance();
  panel->Show(promo, service ? service->GetVideo(promo) : nullptr);
  eng::Weak<CrossPromo> self = weakAs<CrossPromo>();
  panel->OnClick = [self] {
    if (CrossPromo* controller = self.get()) controller->HandleClick();
  };
  return true;
}

void CrossPromo::Hide() {
  eng::SceneObject* shown = popup.get();
  // Cleared before OnClosed runs, so a handler may show a new popup, and a nested Hide finds
  // nothing to remove.
  popup.reset();
  if (!shown || shown->destroyed()) return;
  shown->setActive(false);
  shown->destroy();
  if (OnClosed) OnClosed();
}

void CrossPromo::HandleClick() {
  if (!PromoFile) return;
  // Copied because an OnClick handler may bring in another pick, while the report must still name
  // the promotion that was tapped.
  const glyph::PromoFile shown = *PromoFile;
  if (auto* os = services().find<eng::OsServices>()) os->openUrl(PromoUtils::GetStoreUrl(shown, *os));
  if (OnClick) OnClick();

  eng::Log* log = &services().get<eng::Log>();
  auto report = [log, name = shown.gameName](bool ok) {
    if (!ok) log->error("adtracker notify failed " + name);
  };
  if (utils_) {
    services().get<eng::Routines>().start(*this, utils_->TrackerNotifyRoutine(shown, std::move(report)));
  } else {
    // Without utils_ no request is made, and the same report logs the failure.
    report(false);
  }
}

}  // namespace glyph
