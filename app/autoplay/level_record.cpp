/*
 * Turns a finished level's record into one line of text. describe puts the fixed columns first and
 * then appends mistakes, ads and rating only where the record has them, using the two name
 * functions for the outcome and the kind.
 */
#include "app/autoplay/level_record.h"

#include <cstdio>

namespace glyph::autoplay {

std::string_view outcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Solved:
      return "solved";
    case Outcome::Failed:
      return "failed";
    case Outcome::UnknownKind:
      return "not played (kind not known)";
    case Outcome::TimedOut:
      return "not finished (frame limit)";
  }
  return "?";
}

std::string_view kindName(const LevelRecord& record) {
  return record.kind.empty() ? std::string_view("unknown") : std::string_view(record.kind);
}

std::string describe(const LevelRecord& record) {
  std::string kind(kindName(record));
  if (record.kind.empty() && !record.typeName.empty()) kind += " " + record.typeName;
  // snprintf cuts the fixed part at 255 characters if a type name is very long; the parts of open
  // length are appended to the string later.
  char line[256];
  // The outcome is copied into a string because %s needs a terminating zero, which a string_view
  // does not promise.
  std::snprintf(line, sizeof line, "level %4d  %-7s %3d  %-13s %6ld frames  %s", record.shownNumber,
                record.special ? "special" : "normal", record.index, kind.c_str(), record.frames,
                std::string(outcomeName(record.outcome)).c_str());
  std::string text = line;
  if (record.mistakes > 0)
    text += "  (" + std::to_string(record.mistakes) + (record.mistakes == 1 ? " wrong move)" : " wrong moves)");
  if (!record.ads.empty()) {
    text += "  ads:";
    for (std::size_t i = 0; i < record.ads.size(); ++i) text += (i ? ", " : " ") + record.ads[i];
  }
  if (!record.rating.empty()) text += "  rating: " + record.rating;
  return text;
}

}  // namespace glyph::autoplay
