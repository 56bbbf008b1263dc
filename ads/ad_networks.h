// Where the ad unit adapters find the networks' SDKs: on the desktop the
// stand-in networks of the engine (eng::adsim), which the game session hands
// over when it starts and takes back when it ends. Without them the
// brokers make no network objects and the adapters answer as a network
// that is not there would. Main thread only.
#pragma once

namespace eng::adsim {
class AdSimulation;
}

namespace glyph {

class AdNetworks {
 public:
  static eng::adsim::AdSimulation* sdk() { return sdk_; }
  static void Use(eng::adsim::AdSimulation* sdk) { sdk_ = sdk; }

 private:
  inline static eng::adsim::AdSimulation* sdk_ = nullptr;
};

}  // namespace glyph
