#include "app/autoplay/progress_model.h"

#include <algorithm>

#include "core/game_manager.h"
#include "screens/finish.h"

namespace glyph::autoplay {

namespace {
// The game's own amounts; what is checked is how it adds them up and stores them.
constexpr int kScorePerLevel = GameManager::kScorePerSuccess;
constexpr int kNormalIq = Finish::kNormalIq;
constexpr int kSpecialIq = Finish::kSpecialIq;
constexpr int kVideoIq = Finish::kVideoIq;
constexpr int kLevelUpAt = Finish::kLevelUpAt;
}  // namespace

void ProgressModel::levelLeft(const LevelRecord& record) {
  if (record.outcome != Outcome::Solved) return;
  now_.shownNumber += 1;
  now_.score += kScorePerLevel;
  // Every kind but pair-linking reports its success as a special level.
  addIq(record.kind == "pair-linking" ? kNormalIq : kSpecialIq);
  // A boost is offered on the result page, after the level's own IQ.
  for (const std::string& ad : record.ads)
    if (ad == "boost paid") addIq(kVideoIq);
}

void ProgressModel::addIq(int iq) {
  const int total = now_.iqProgress + iq;
  if (total < kLevelUpAt) {
    now_.iqProgress = total;
    return;
  }
  now_.iqProgress = std::clamp(total - kLevelUpAt, 0, kLevelUpAt);
  now_.titleIndex = std::min(now_.titleIndex + 1, std::max(titleCount_ - 1, 0));
}

}  // namespace glyph::autoplay
