// The parsed ad configuration (the text resource "Json/cfg/AdCfg"): the
// network ids the adapters read, the networks to set up, and per ad scene
// its waterfall of unit groups with the scene's pacing. docs/ad-config.md
// describes the document and every default.
#pragma once

#include <string>
#include <vector>

#include "ads/mediation/ad_channel.h"
#include "ads/mediation/ad_type.h"
#include "ads/mediation/ad_unit_info.h"
#include "ads/mediation/backoff_cfg.h"
#include "ads/mediation/country_rule.h"

namespace glyph {

enum class GroupOrder { Priority, Weight };

struct AdGroupCfg {
  std::string name;
  GroupOrder order = GroupOrder::Priority;
  std::vector<ADUnitInfo> units;  // in file order
};

struct AdSceneCfg {
  std::string name;
  AD_TYPE adType = AD_TYPE::VIDEO;
  int keepLoaded = 1;             // units loaded or loading at once
  double loadTimeoutSec = 30.0;   // a load not answered by then has failed
  double showTimeoutSec = 180.0;  // a show not closed by then has ended
  BackoffCfg backoff;
  double cooldownSec = 0.0;  // from the last close to the next show
  int dailyCap = 0;          // shows per calendar day; 0: no cap
  CountryRule countries;
  std::vector<AdGroupCfg> groups;  // the waterfall, first group first
};

struct AdCfg {
  std::string engineAdsApp;  // the engine maker's ad network game id
  std::string ttadApp;       // Pangle application id
  float fbBannerAutoRefreshSec = 0.0f;
  std::vector<AD_CHANNEL> networks;  // set up at deployment, in this order
  std::vector<AdSceneCfg> scenes;
};

}  // namespace glyph
