// Units and a platform without any network: a test plays the network's part
// by calling the notifications, and reads back what the library asked.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ads/mediation/ad_cfg.h"
#include "ads/mediation/ad_platform.h"
#include "ads/mediation/ad_unit_base.h"

namespace glyph::testing {

class FakeUnit : public ADUnitBase {
 public:
  void LoadAd() override {
    ++loadCalls;
    ADUnitBase::LoadAd();
  }
  void Show() override {
    ++showCalls;
    ADUnitBase::Show();
  }
  void Dispose() override {
    ++disposeCalls;
    ADUnitBase::Dispose();
  }
  // A network lets a loaded ad go after a while.
  bool IsUnitAvaiable() override { return !expired && ADUnitBase::IsUnitAvaiable(); }

  bool expired = false;

  int loadCalls = 0;
  int showCalls = 0;
  int disposeCalls = 0;
};

// Makes FakeUnits and keeps a non-owning view of every unit it made, by code;
// the library owns them. Codes listed in refuse get no unit.
class FakePlatform : public ADPlatform {
 public:
  std::unique_ptr<ADUnitBase> GenUnit(const ADUnitInfo& info) override {
    if (refuse.count(info.code)) return nullptr;
    auto unit = std::make_unique<FakeUnit>();
    unit->InitUint(info);
    made.push_back(info.code);
    latest[info.code] = unit.get();
    return unit;
  }
  void InitMobs(AD_CHANNEL channel) override {
    inited.insert(channel);
    initOrder.push_back(channel);
  }
  void Init(const AdCfg& given) override { cfg = given; }
  bool HasInited(AD_CHANNEL channel) const override { return inited.count(channel) > 0; }

  // The unit most recently made for a code (the library may replace units).
  FakeUnit& unit(const std::string& code) { return *latest.at(code); }

  std::set<std::string> refuse;
  std::vector<std::string> made;
  std::map<std::string, FakeUnit*> latest;
  std::set<AD_CHANNEL> inited;
  std::vector<AD_CHANNEL> initOrder;
  AdCfg cfg;
};

}  // namespace glyph::testing
