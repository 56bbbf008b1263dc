#include "platform/adsim/ad_simulation.h"

#include "platform/time/clock.h"

namespace eng::adsim {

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
      engine_(context_) {}

AdSimulation::~AdSimulation() { threads_.clear(); }

CallbackThread* AdSimulation::threadOf(std::string_view network) {
  if (!sandbox_.network(network).ownThread) return nullptr;
  // Started with the network's first callback, so that start-up pays nothing for it.
  auto it = threads_.find(network);
  if (it == threads_.end())
    it = threads_.emplace(std::string(network), std::make_unique<CallbackThread>(std::string(network) + " callbacks"))
             .first;
  return it->second.get();
}

void AdSimulation::update() {
  scheduler_.runDue();
  presenter_.update();
  // What the ad layer's viewer did this frame is answered in the same frame.
  scheduler_.runDue();
  // A phone's frame gives the networks' threads time to run what they were
  // handed; here a frame may take microseconds, so it waits for them, and
  // their answers reach the game by the next frame however fast frames run.
  waitForCallbacks();
}

void AdSimulation::waitForCallbacks() {
  for (auto& [name, thread] : threads_) thread->waitIdle();
}

}  // namespace eng::adsim
