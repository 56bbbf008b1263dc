// Reads the ad configuration document into an AdCfg. A broken document never
// stops the game: every problem is reported with the JSON path of the field
// ("$.scenes.main_reward.groups[0].units[1].channel: ..."), a faulty unit is
// left out of its group, and a scene with a faulty field of its own is kept
// with no units (so it answers not available). Only a document that is not
// JSON, or not an object, gives no configuration at all.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/mediation/ad_cfg.h"

namespace glyph {

struct AdCfgProblem {
  std::string path;  // "$" for the whole document
  std::string message;

  std::string text() const { return path + ": " + message; }
};

struct AdCfgReadResult {
  std::optional<AdCfg> cfg;
  std::vector<AdCfgProblem> problems;
};

AdCfgReadResult ReadAdCfg(std::string_view text);

}  // namespace glyph
