// A real engine with the ads' components and the game's content for the
// cross-promotion tests: a fake OS whose opened links are recorded, the event
// log holding its events in memory, and a result-page rectangle to show the
// panel in. The catalogue is the packaged one unless the test gives another
// asset root.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_components.h"
#include "ads/cross_promo.h"
#include "ads/cross_promo_panel.h"
#include "ads/cross_promo_service.h"
#include "analytics/statistics_controller.h"
#include "platform/base/log.h"
#include "platform/os/fake_os.h"
#include "platform/resources/component_registry.h"
#include "platform/resources/reference_remap.h"
#include "platform/runtime/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_rect.h"

namespace glyph::testing {

inline constexpr float kPromoStep = 1.0f / 60.0f;

// The popup binds its install button with the screens' button binding, a
// floor above the ads. This stands in for it under the same name and fields,
// and takes only the binding the popup should have: a click calls
// InstallClick on the panel it names. Any other binding fails the test.
class InstallBinding : public eng::ComponentOf<InstallBinding> {
 public:
  eng::Weak<eng::Component> target;
  std::string method;

  static void registerAs(eng::ComponentRegistry& registry) {
    registry.component<InstallBinding>("ButtonBinding")
        .field("target", &InstallBinding::target)
        .field("method", &InstallBinding::method);
  }

  void remapReferences(const eng::CloneMap& map) override { eng::remapFields(map, target); }

 protected:
  void awake() override {
    auto* panel = dynamic_cast<CrossPromoPanel*>(target.get());
    eng::UiButton* button = object().get<eng::UiButton>();
    if (method != "InstallClick" || !panel || !button) {
      ADD_FAILURE() << "the popup's " << object().path() << " binds \"" << method
                    << "\"; expected InstallClick on the panel, on a button";
      return;
    }
    button->addListener([p = panel->weakAs<CrossPromoPanel>()] {
      if (CrossPromoPanel* live = p.get()) live->InstallClick();
    });
  }
};

class PromoWorld {
 public:
  explicit PromoWorld(std::filesystem::path assetRoot = GLYPH_ASSET_DIR)
      : engine(std::make_unique<eng::Engine>(eng::EngineOptions::quiet(std::move(assetRoot), 7))), log(engine->log()) {
    registerAdComponents(engine->registry());
    InstallBinding::registerAs(engine->registry());
    world().services().provide<eng::OsServices>(os);
    world().create("events").add<StatisticsController>();
    eng::SceneObject& canvas = world().create("Canvas");
    canvas.add<eng::Canvas>();
    container = &world().create("cross promo", &canvas).add<eng::UiRect>();
    container->setSize({900, 250});
  }
  ~PromoWorld() {
    // The components go while the services they use are still provided.
    for (std::size_t i = 0; i < world().rootCount(); ++i) world().root(i).destroy();
    world().flushDestroyed();
    engine->routines().step();
    world().services().withdraw<eng::OsServices>();
  }

  eng::World& world() { return engine->world(); }
  void frame() { engine->frame(kPromoStep); }

  // The "ad_show"/"ad_click" events the event log holds, in order.
  std::vector<FireBaseEvent> adEvents() const {
    std::vector<FireBaseEvent> out;
    for (const FireBaseEvent& e : StatisticsController::Instance()->firebase()->cachedEvents())
      if (e.eventId == "ad_show" || e.eventId == "ad_click") out.push_back(e);
    return out;
  }
  // The popups under the container that are still on screen.
  std::vector<eng::SceneObject*> popups() const {
    std::vector<eng::SceneObject*> out;
    container->object().forEachChild([&](eng::SceneObject& c) {
      if (!c.destroyed()) out.push_back(&c);
    });
    return out;
  }

  eng::FakeOs os;
  std::unique_ptr<eng::Engine> engine;
  eng::LogCapture log;
  eng::UiRect* container = nullptr;
};

}  // namespace glyph::testing
