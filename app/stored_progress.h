// The player's progress as the store holds it between runs: the shown level
// number, the score, the IQ bar with its title, and where in the two level
// lists the game resumes. Read back after a run (--print-progress), so that
// a soak can check what a killed process left behind.
#pragma once

#include <string>

namespace eng {
class KeyValueStore;
}

namespace glyph {

struct StoredGameProgress {
  int shownNumber = 1;
  int score = 0;
  int iqProgress = 0;
  int titleIndex = 0;
  int normalIndex = 0;
  int specialIndex = -1;  // -1 before the first special level
  bool currentIsNormal = true;
  friend bool operator==(const StoredGameProgress&, const StoredGameProgress&) = default;
};

// Each value as the game reads it, with the game's defaults for keys never
// written.
StoredGameProgress readStoredProgress(const eng::KeyValueStore& store);

// One line of key=value words:
// "stored-progress: shown=12 score=110 iq=55 title=0 normal=11 special=-1 current=normal"
std::string describe(const StoredGameProgress& progress);

}  // namespace glyph
