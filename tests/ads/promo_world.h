// A real engine with the game's components and content for the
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

#include "ads/cross_promo.h"
#include "ads/cross_promo_service.h"
#include "analytics/statistics_controller.h"
#include "app/game/game_components.h"
#include "platform/base/log.h"
#include "platform/os/fake_os.h"
#include "platform/runtime/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"

namespace glyph::testing {

inline constexpr float kPromoStep = 1.0f / 60.0f;

class PromoWorld {
 public:
  explicit PromoWorld(std::filesystem::path assetRoot = GLYPH_ASSET_DIR)
      : engine(std::make_unique<eng::Engine>(eng::EngineOptions::quiet(std::move(assetRoot), 7))), log(engine->log()) {
    registerGameComponents(engine->registry());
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
