// The progress the game should have stored after the levels the player
// played: the shown level number, the score and the IQ bar with its title.
// A soak compares it with what the store holds.
#pragma once

#include "app/autoplay/level_record.h"

namespace glyph::autoplay {

struct StoredProgress {
  int shownNumber = 1;
  int score = 0;
  int iqProgress = 0;  // 0..100 within the title
  int titleIndex = 0;
  friend bool operator==(const StoredProgress&, const StoredProgress&) = default;
};

class ProgressModel {
 public:
  ProgressModel() = default;
  // titleCount: how many titles the result page has; the last one stays.
  ProgressModel(StoredProgress start, int titleCount) : now_(start), titleCount_(titleCount) {}

  // A level was left: a solved one scored 10, raised the bar by 5 (30 for
  // the kinds that count as special levels) and moved the shown number on,
  // and each boost video that paid on its result page added 30; a failed or
  // unfinished one changed nothing.
  void levelLeft(const LevelRecord& record);

  const StoredProgress& expected() const { return now_; }

 private:
  void addIq(int iq);

  StoredProgress now_;
  int titleCount_ = 1;
};

}  // namespace glyph::autoplay
