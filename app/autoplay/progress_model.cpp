#include "app/autoplay/progress_model.h"

#include <algorithm>

namespace glyph::autoplay {

namespace {
constexpr int kScorePerLevel = 10;
constexpr int kNormalIq = 5;
constexpr int kSpecialIq = 30;
constexpr int kLevelUpAt = 100;
}  // namespace

void ProgressModel::levelLeft(const LevelRecord& record) {
  if (record.outcome != Outcome::Solved) return;
  now_.shownNumber += 1;
  now_.score += kScorePerLevel;
  // Every kind but pair-linking reports its success as a special level.
  addIq(record.kind == LevelKind::PairLinking ? kNormalIq : kSpecialIq);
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
