// Steps the world's stand-in ad networks (the AdSimulation its services
// offer) once a frame, as the phone SDKs run beside the game.
#pragma once

#include "platform/adsim/ad_simulation.h"
#include "platform/scene/component.h"
#include "platform/scene/services.h"

namespace eng::adsim {

class AdSimulationTicker : public ComponentOf<AdSimulationTicker> {
 public:
  void update() override {
    if (AdSimulation* ads = services().find<AdSimulation>()) ads->update();
  }
};

}  // namespace eng::adsim
