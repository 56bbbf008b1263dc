// The stand-in ad networks in a quiet engine, on a manual clock: a test
// moves the clock and steps the simulation, and never waits for real time.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/adsim/ad_simulation.h"
#include "platform/base/log.h"
#include "platform/runtime/engine.h"

namespace eng::adsim::testing {

// Every network always fills after exactly half a second, with no early
// closes or show failures unless a test asks for them.
inline nlohmann::json certainSandbox(bool ownThreads = false) {
  nlohmann::json ad = {
      {"fill", 1.0}, {"latency", {0.5, 0.5}}, {"paid_micros", 2500}, {"currency", "EUR"}, {"seconds", 10}};
  nlohmann::json doc = {{"networks", nlohmann::json::object()}};
  for (const char* name : {"ggo", "fb", "tt", "engine"}) {
    nlohmann::json& n = doc["networks"][name];
    n["callbacks"] = ownThreads && (std::string(name) == "fb" || std::string(name) == "tt") ? "own" : "main";
    n["init_seconds"] = 0.25;
    n["creative"] = {{"title", std::string("Ad of ") + name}, {"clip", "Video/ad_brain_quiz"}};
    for (const char* kind : {"banner", "interstitial", "rewarded", "native"}) n["ads"][kind] = ad;
  }
  return doc;
}

class SandboxTest : public ::testing::Test {
 protected:
  explicit SandboxTest(nlohmann::json document = certainSandbox()) : engine(EngineOptions::quiet(GLYPH_ASSET_DIR, 3)) {
    engine.screen().setSize(1080, 1920);
    sim = std::make_unique<AdSimulation>(
        AdSimulation::Parts{engine.world(), engine.resources(), &engine.sound(), clock, engine.log()},
        AdSandbox::fromJson(document, "test sandbox", engine.log()));
  }
  ~SandboxTest() override { sim.reset(); }

  // Moves the clock on in steps of a frame, stepping the networks each time.
  void run(double seconds) {
    const int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) {
      clock.advance(1.0 / 60);
      sim->update();
    }
    sim->waitForCallbacks();
  }

  Engine engine;
  LogCapture log{engine.log()};
  ManualAdClock clock;
  std::unique_ptr<AdSimulation> sim;
};

}  // namespace eng::adsim::testing
