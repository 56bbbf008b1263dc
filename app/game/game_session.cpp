#include "app/game/game_session.h"

#include "analytics/statistics_controller.h"
#include "app/game/game_components.h"
#include "platform/adsim/ad_simulation_ticker.h"
#include "platform/resources/scene_loader.h"
#include "platform/runtime/engine.h"
#include "platform/sim/recording_social.h"

namespace glyph {

GameSession::GameSession(eng::Engine& engine, std::string_view scene)
    : engine_(engine), services_(std::make_unique<GameServices>(engine)) {
  registerGameComponents(engine.registry());
  eng::World& world = engine.world();

  // The event log gets the first root, so that before the first frame it
  // starts the TikTok bridge ahead of the game controller's "game_start";
  // it stays inactive until the scene has woken, so that the ad facade
  // comes up (and makes the dispatcher) before it.
  eng::SceneObject& events = world.create("StatisticsController");
  events.setActive(false);
  events.add<StatisticsController>();

  const eng::SceneLoader loader(engine.resources(), engine.registry());
  auto added = loader.loadInto(world, scene);
  errors_ = std::move(added.errors);
  if (!ok()) {
    events.destroy();
    engine.log().error("the game scene " + std::string(scene) + " cannot be loaded: " + std::to_string(errors_.size()) +
                       " error(s) above");
    return;
  }
  events.setActive(true);
  // The stand-in ad networks step once a frame, after the game's components.
  eng::SceneObject& ads = world.create("AdNetworks");
  ads.add<eng::adsim::AdSimulationTicker>();
  world.keepAcrossScenes(ads);
}

GameSession::~GameSession() {
  // The components say goodbye while the services they use still exist.
  eng::World& world = engine_.world();
  for (std::size_t i = 0; i < world.rootCount(); ++i) world.root(i).destroy();
  world.flushDestroyed();
  // Routines whose owners went end here, before what they captured goes.
  engine_.routines().step();
  services_.reset();
}

void GameSession::deliverDeepLink(std::string url) { services_->social().deliverDeepLink(std::move(url)); }

}  // namespace glyph
