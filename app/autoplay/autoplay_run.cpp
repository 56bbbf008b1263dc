/*
 * Wraps the autoplayer with reporting. Each frame goes through beforeFrame, which may end a level
 * and so call onLevel; a frame the player wants pictured then comes back through keepPicture. That
 * picture waits in picture_ until its level ends and is put on the sheet with the level's caption.
 * Once the run is over, finish prints the totals and writes the sheet and its text file.
 */
#include "app/autoplay/autoplay_run.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <ostream>

#include "core/game_manager.h"
#include "platform/base/log.h"
#include "platform/runtime/engine.h"
#include "screens/finish.h"

namespace glyph::autoplay {

namespace {

std::string caption(const LevelRecord& r) {
  std::string text = "#" + std::to_string(r.shownNumber) + " " + std::string(kindName(r));
  // Timed-out levels and those of an unknown kind both read "not finished".
  if (r.outcome != Outcome::Solved) text += r.outcome == Outcome::Failed ? " - failed" : " - not finished";
  return text;
}

}  // namespace

std::string specialLevelsPlayed(const std::vector<LevelRecord>& records) {
  std::vector<const LevelRecord*> seen;
  for (const LevelRecord& r : records) {
    if (!r.special) continue;
    // The index alone is enough to compare, as normal levels were passed over above.
    const bool again = std::any_of(seen.begin(), seen.end(), [&](const LevelRecord* s) { return s->index == r.index; });
    if (!again) seen.push_back(&r);
  }
  if (seen.empty()) return "none";
  std::string text;
  for (const LevelRecord* r : seen)
    text += (text.empty() ? "" : ", ") + std::string(kindName(*r)) + " " + std::to_string(r->index);
  return text;
}

// The callback handed to the player holds this, so the run must stay at one address for its whole
// life; engine and out are kept by reference and must outlive it.
AutoplayRun::AutoplayRun(eng::Engine& engine, AutoplayRunOptions options, std::ostream& out)
    : engine_(engine),
      options_(std::move(options)),
      out_(out),
      player_(engine, options_.player, [this](const LevelRecord& r) { onLevel(r); }),
      started_(std::chrono::steady_clock::now()) {}

void AutoplayRun::beforeFrame() {
  // Waits for the game to exist, and prints before the player's own step so that the level and
  // score shown are those the run starts from.
  if (!announced_ && GameManager::Instance) {
    const GameManager& game = *GameManager::Instance;
    const Finish* page = Finish::of(game);
    const std::size_t titles = page ? page->allTitleIcons.size() : 0;
    out_ << "autoplay: playing " << options_.player.levels << " levels from level " << game.LevelId_show()
         << " with score " << game.score() << " (lists: normal " << game.allNormalLevels.size() << ", special "
         << game.allSpecialLevels.size() << "; titles " << titles << ")" << std::endl;
    announced_ = true;
  }
  player_.beforeFrame();
}

void AutoplayRun::keepPicture(const eng::RgbaImage& frame) {
  // An ad's picture goes straight to the sheet, ahead of the level it interrupts. Returning
  // without pictureKept leaves that level still owed its own picture.
  if (adPictureDue()) {
    const std::string& askedFor = player_.adAskedFor();
    sheet_.add(frame, "#" + std::to_string(player_.current().shownNumber) + " ad" +
                          (askedFor.empty() ? std::string() : " for " + askedFor));
    adPictureTaken_ = true;
    return;
  }
  picture_ = frame;
  player_.pictureKept();
}

void AutoplayRun::onLevel(const LevelRecord& record) {
  out_ << "autoplay: " << describe(record) << std::endl;
  // A level that ended without a picture is added with an empty image, so it keeps its place and
  // caption.
  if (options_.contactSheet && sheet_.size() < kSheetLevels)
    sheet_.add(picture_.value_or(eng::RgbaImage{}), caption(record));
  // Cleared even when nothing was added, or the next level could be shown with this one's picture.
  picture_.reset();
}

std::string AutoplayRun::summaryText() const {
  const auto& records = player_.records();
  int solved = 0, failed = 0, unfinished = 0, mistakes = 0;
  for (const LevelRecord& r : records) {
    mistakes += r.mistakes;
    if (r.outcome == Outcome::Solved)
      ++solved;
    else if (r.outcome == Outcome::Failed)
      ++failed;
    else
      ++unfinished;
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
  // Game time comes from the frame count, not a clock: 3600 frames at a rate of 60 are 60 s, and
  // if they took 2 s of wall time the speed is 30.0x.
  const double gameSeconds = static_cast<double>(player_.framesPlayed()) / options_.frameRate;
  char line[320];
  std::string text;
  std::snprintf(line, sizeof line,
                "autoplay: %zu levels: %d solved, %d failed, %d not finished; %d wrong moves on purpose\n",
                records.size(), solved, failed, unfinished, mistakes);
  text += line;
  std::snprintf(line, sizeof line, "autoplay: %ld frames (%.1f s of game time) in %.2f s: %.1fx real time\n",
                player_.framesPlayed(), gameSeconds, wall, wall > 0 ? gameSeconds / wall : 0.0);
  text += line;
  text += "autoplay: special levels played: " + specialLevelsPlayed(records) + "\n";
  // These figures are the player's own model of the progress, worked out from the levels played
  // rather than read back from the store.
  const StoredProgress& p = player_.progress().expected();
  std::snprintf(line, sizeof line, "autoplay-progress: shown=%d score=%d iq=%d title=%d solved=%d\n", p.shownNumber,
                p.score, p.iqProgress, p.titleIndex, solved);
  text += line;
  // The lines above are what was played; this says the store did not keep it.
  if (const std::string notKept = engine_.store().progressNotKept(); !notKept.empty())
    text += "autoplay: progress was not kept: " + notKept + "\n";
  return text;
}

bool AutoplayRun::finish(eng::Log& log) {
  bool ok = true;
  if (!player_.problem().empty()) {
    out_ << "autoplay: stopped: " << player_.problem() << std::endl;
    ok = false;
  }
  const std::string summary = summaryText();
  out_ << summary << std::flush;
  // Lost progress fails the run, but the sheet and summary are still written, as they are after a
  // player problem.
  if (!engine_.store().progressNotKept().empty()) ok = false;
  if (!options_.contactSheet || player_.records().empty()) return ok;

  const std::filesystem::path& sheet = *options_.contactSheet;
  const std::size_t played = player_.records().size();
  // The ad's picture takes one of the sheet's places. With 200 levels played and a full sheet of
  // 120 that includes an ad, 119 are levels and the heading says "the first 119 of 200 levels".
  const std::size_t levelPictures = sheet_.size() - (adPictureTaken_ ? 1 : 0);
  const std::string heading =
      "Glyph autoplay: " +
      (levelPictures < played ? "the first " + std::to_string(levelPictures) + " of " : std::string()) +
      std::to_string(played) + " levels";
  if (!sheet_.save(sheet, heading, log)) {
    out_ << "autoplay: the contact sheet could not be written (see the log)" << std::endl;
    return false;
  }
  // The text file sits beside the sheet under the same name: run.png gets run.txt. Unlike the
  // sheet, it lists every level played.
  std::filesystem::path textFile = sheet;
  textFile.replace_extension(".txt");
  std::ofstream file(textFile);
  for (const LevelRecord& r : player_.records()) file << describe(r) << "\n";
  file << summary;
  // A file that could not be opened shows up here too, since writing to a failed stream does
  // nothing and leaves it failed.
  if (!file) {
    out_ << "autoplay: the summary could not be written to " << textFile.string() << std::endl;
    return false;
  }
  out_ << "autoplay: contact sheet of " << levelPictures << " levels" << (adPictureTaken_ ? " and an ad" : "") << ": "
       << sheet.string() << "\n"
       << "autoplay: their summary: " << textFile.string() << std::endl;
  return ok;
}

}  // namespace glyph::autoplay
