#include "platform/adsim/ad_simulation.h"

#include "platform/time/clock.h"

namespace eng::adsim {

namespace {
constexpr const char* kNetworks[] = {"ggo", "fb", "tt", "engine"};
}  // namespace

double EngineAdClock::now() const { return clock_.realTimeSinceStartup(); }

AdSimulation::AdSimulation(Parts parts, AdSandbox sandbox)
    : clock_(parts.clock),
      sandbox_(std::move(sandbox)),
      scheduler_(parts.clock),
      decoder_(parts.resources, parts.log, parts.decoderLibraries),
      presenter_(parts.world, decoder_, parts.sound, parts.clock, parts.log),
      context_{sandbox_,
               scheduler_,
               presenter_,
               parts.log,
               [this](std::string_view n) { return threadOf(n); },
               [this] { return bannerTop_ ? bannerTop_() : 0.0f; }},
      ggo_(context_),
      tt_(context_),
      engine_(context_) {
  for (const char* name : kNetworks)
    if (sandbox_.network(name).ownThread)
      threads_.emplace(name, std::make_unique<CallbackThread>(std::string(name) + " callbacks"));
}

AdSimulation::~AdSimulation() { threads_.clear(); }

CallbackThread* AdSimulation::threadOf(std::string_view network) {
  const auto it = threads_.find(network);
  return it == threads_.end() ? nullptr : it->second.get();
}

void AdSimulation::update() {
  scheduler_.runDue();
  presenter_.update();
  // What the ad layer's viewer did this frame is answered in the same frame.
  scheduler_.runDue();
}

void AdSimulation::waitForCallbacks() {
  for (auto& [name, thread] : threads_) thread->waitIdle();
}

}  // namespace eng::adsim
