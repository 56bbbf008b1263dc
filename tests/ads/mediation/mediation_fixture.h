// A deployed library on a hand-driven clock: fake units from a fake
// platform, a main-thread queue the test drains, a memory store for the
// daily caps, a calendar the test sets, and the collector's records and the
// log's lines kept for reading back.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads/mediation/ad_trader.h"
#include "ads/mediation/ad_util.h"
#include "ads/mediation/debug_utils.h"
#include "platform/base/log.h"
#include "platform/store/memory_store.h"
#include "tests/ads/mediation/fake_main_thread.h"
#include "tests/ads/mediation/fake_unit.h"

namespace glyph::testing {

// Public, so that tables of cases can set the fixture up from plain functions.
class MediationFixture : public ::testing::Test {
 public:
  void SetUp() override {
    ADTrader::inst.Teardown();
    ADUtil::Reset();
    log.setEchoToStderr(false);
    DebugUtils::SetLog(&log);
    start("FI");
  }
  void TearDown() override {
    ADTrader::inst.Teardown();
    ADUtil::Reset();
    DebugUtils::SetLog(nullptr);
  }

  // (Re)connects the library as the game does at start-up.
  void start(const std::string& country) {
    auto fake = std::make_unique<FakePlatform>();
    platform = fake.get();
    ADUtil::platform = std::move(fake);
    ADUtil::store = &store;
    ADUtil::today = [this] { return day; };
    ADUtil::Init(
        nullptr, 1080, 1920, 480, [this](ADUtil::MainAction a) { main.post(std::move(a)); }, nullptr,
        [this](const AdDataRecord& r) { records.push_back(r); }, country, 160, false);
  }
  // Closing and reopening the game: everything but the store is new.
  void restart(const std::string& cfg) {
    ADTrader::inst.Teardown();
    ADUtil::Reset();
    now = 0;
    start("FI");
    deploy(cfg);
  }

  void deploy(const std::string& cfg) { ADTrader::inst.Deploy(cfg); }
  void deploy(const nlohmann::json& cfg) { ADTrader::inst.Deploy(cfg.dump()); }

  // One frame later by dt seconds: the clock first, then the main-thread queue.
  void advance(double dt = 0.0) {
    now += dt;
    ADUtil::FeedClock(now);
    main.drain();
  }
  // Runs queued notifications, as the next frame's drain would.
  void drain() { main.drain(); }

  FakeUnit& unit(const std::string& code) { return platform->unit(code); }
  // Codes of the units asked to load, in order, since the last call.
  std::vector<std::string> requested() {
    std::vector<std::string> out;
    for (; seenRecords < records.size(); ++seenRecords) {
      if (records[seenRecords].strEvent == "ad_request") out.push_back(records[seenRecords].unit);
    }
    return out;
  }
  std::string state(const std::string& scene = "main_reward") { return ADTrader::inst.SceneState(scene); }

  // The network's side: a unit that was asked to load fills, fails, ...
  void fill(const std::string& code) {
    unit(code).OnLoaded();
    drain();
  }
  void failLoad(const std::string& code, const std::string& why = "NoFill") {
    unit(code).OnError(why);
    drain();
  }

  eng::Log log;
  eng::LogCapture logged{log};
  eng::MemoryStore store;
  FakeMainThread main;
  FakePlatform* platform = nullptr;
  std::vector<AdDataRecord> records;
  std::size_t seenRecords = 0;
  std::int64_t day = 20000;
  double now = 0;
};

// A scene document: units given as {channel, code} pairs per group.
inline nlohmann::json unitJson(const std::string& code, const std::string& channel = "google", int priority = 0) {
  return {{"channel", channel}, {"key", "id-" + code}, {"code", code}, {"priority", priority}};
}

inline nlohmann::json groupJson(std::vector<nlohmann::json> units, const std::string& order = "priority") {
  return {{"order", order}, {"units", units}};
}

inline nlohmann::json cfgJson(const std::string& scene, nlohmann::json sceneFields) {
  return {{"scenes", {{scene, std::move(sceneFields)}}}};
}

}  // namespace glyph::testing
