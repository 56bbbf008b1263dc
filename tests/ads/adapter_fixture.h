// The ad unit adapters on the stand-in networks, with the mediation library's
// connection to the game set up as the game sets it up, but on a manual
// clock and a main-thread queue the test drains: a step moves the clock,
// steps the networks, waits for their own threads and runs what reached
// the main thread, so nothing ever sleeps.
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ads/ad_networks.h"
#include "ads/adplatform_imp.h"
#include "ads/ggo_ad_broker.h"
#include "ads/mediation/ad_unit_base.h"
#include "ads/mediation/ad_util.h"
#include "ads/mediation/debug_utils.h"
#include "ads/tt_ad_broker.h"
#include "tests/platform/adsim/sandbox_fixture.h"

namespace glyph::testing {

class AdapterTest : public eng::adsim::testing::SandboxTest {
 protected:
  explicit AdapterTest(nlohmann::json sandbox = eng::adsim::testing::certainSandbox())
      : SandboxTest(std::move(sandbox)),
        mainThread_(std::this_thread::get_id()),
        gameRevenue_(GgoAdBroker::ReportRevenue()) {
    sim->presenter().setViewer(eng::adsim::AdPresenter::Viewer::Simulated);
    AdNetworks::Use(sim.get());
    DebugUtils::SetLog(&engine.log());
    root_ = &engine.world().create("ads root");
    ADUtil::Init(
        root_, 1080, 1920, 480,
        [this](ADUtil::MainAction action) {
          std::lock_guard lock(queueMutex_);
          queue_.push_back(std::move(action));
        },
        nullptr, [this](const AdDataRecord& r) { collected.push_back(r); }, "US", 160, false);
    ADUtil::calleeVideoStateChange = [this](bool available) {
      checkMain();
      heard.push_back(std::string("state:") + (available ? "1" : "0"));
    };
    GgoAdBroker::ReportRevenue() = [this](float value, std::string_view currency, std::string_view format,
                                          std::string_view source, std::optional<std::string_view> bidding) {
      checkMain();
      revenue.push_back(std::to_string(value) + " " + std::string(currency) + " " + std::string(format) + " " +
                        std::string(source) + (bidding ? " bid" : ""));
    };
  }
  ~AdapterTest() override {
    units.clear();
    TTAdBroker::adNative.reset();
    GgoAdBroker::ReportRevenue() = gameRevenue_;
    ADUtil::Reset();
    DebugUtils::SetLog(nullptr);
    AdNetworks::Use(nullptr);
  }

  // A unit of the platform, followed by the test.
  // The engine maker's network tells a rewarded placement by its id.
  ADUnitBase* make(AD_CHANNEL channel, AD_TYPE type, std::string key = "") {
    if (key.empty()) key = type == AD_TYPE::VIDEO ? "rewarded-unit-1" : "unit-1";
    ADUnitInfo info;
    info.adChannel = channel;
    info.adType = type;
    info.key = std::move(key);
    info.code = "code-1";
    std::unique_ptr<ADUnitBase> unit = platform.GenUnit(info);
    if (!unit) return nullptr;
    unit->SetListener([this](ADUnitBase&, UnitEvent event, std::string_view text) {
      checkMain();
      heard.push_back(std::string(toString(event)) + (text.empty() ? "" : ":" + std::string(text)));
    });
    units.push_back(std::move(unit));
    return units.back().get();
  }

  // Time passes in frames, as in the game.
  void step(double seconds) {
    const int frames = std::max(1, static_cast<int>(seconds * 60 + 0.5));
    for (int i = 0; i < frames; ++i) {
      clock.advance(1.0 / 60);
      ADUtil::FeedClock(clock.now());
      sim->update();
      sim->waitForCallbacks();
      drain();
      if (ADUtil::calleeMainTicker) ADUtil::calleeMainTicker();
    }
  }
  void drain() {
    for (;;) {
      std::vector<ADUtil::MainAction> now;
      {
        std::lock_guard lock(queueMutex_);
        now.swap(queue_);
      }
      if (now.empty()) return;
      for (auto& action : now) action();
    }
  }
  void checkMain() {
    if (std::this_thread::get_id() != mainThread_) offMain = true;
  }
  std::size_t collectedCount(const std::string& event) const {
    std::size_t n = 0;
    for (const AdDataRecord& r : collected) n += r.strEvent == event;
    return n;
  }

  ADPlatformImp platform;
  std::vector<std::unique_ptr<ADUnitBase>> units;
  std::vector<std::string> heard;
  std::vector<std::string> revenue;
  std::vector<AdDataRecord> collected;
  bool offMain = false;

 private:
  std::thread::id mainThread_;
  GgoAdBroker::RevenueReport gameRevenue_;  // put back afterwards
  eng::SceneObject* root_ = nullptr;
  std::mutex queueMutex_;
  std::vector<ADUtil::MainAction> queue_;
};

}  // namespace glyph::testing
