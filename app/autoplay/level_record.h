// One level as the player played it, for its report line: which level it
// was (the number shown, its list and index, its kind), how many frames it
// took and how it ended.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace glyph::autoplay {

enum class Outcome {
  Solved,
  Failed,       // judged wrong; the result page restarts it
  UnknownKind,  // a kind the player does not know: the run stops there
  TimedOut,     // not finished within the frame limit: the run stops there
};

struct LevelRecord {
  int shownNumber = 0;
  bool special = false;  // from the special list, else the normal one
  int index = -1;        // in its list
  std::string kind;      // as the level's board view names it; empty for a level that offers none
  std::string typeName;  // the level component's type, for a level without a view
  long frames = 0;       // from the start of the level until it was left
  int mistakes = 0;      // wrong moves made on purpose
  Outcome outcome = Outcome::Solved;
  // The ads sat through while on this level, in order: where they were
  // asked for ("hint", "special", "boost", or "ad") and whether they paid.
  std::vector<std::string> ads;
  // The answer given to the store-review prompt, if it asked.
  std::string rating;
};

std::string_view outcomeName(Outcome outcome);
// The kind for reports: "pair-linking", "half", ..., or "unknown".
std::string_view kindName(const LevelRecord& record);
// "level  12  normal  11  pair-linking    612 frames  solved"
std::string describe(const LevelRecord& record);

}  // namespace glyph::autoplay
