/*
 * Turns the saved progress in a key-value store into a plain struct, and that struct into one line
 * of text, which printStoredProgress chains for its output.
 */
#include "app/stored_progress.h"

#include "core/game_manager.h"
#include "platform/store/key_value_store.h"
#include "screens/finish.h"

namespace glyph {

StoredGameProgress readStoredProgress(const eng::KeyValueStore& store) {
  StoredGameProgress p;
  // The field's initial value goes in as the fallback, so the first-start numbers stay defined in
  // StoredGameProgress.
  p.shownNumber = store.getInt(GameManager::kLevelIdShowKey, p.shownNumber);
  p.score = store.getInt(GameManager::kScoreKey, p.score);
  p.iqProgress = store.getInt(Finish::kProgressKey, p.iqProgress);
  p.titleIndex = store.getInt(Finish::kTitleIndexKey, p.titleIndex);
  p.normalIndex = store.getInt(GameManager::kNormalLevelIdKey, p.normalIndex);
  p.specialIndex = store.getInt(GameManager::kSpecialLevelIdKey, p.specialIndex);
  // Only exactly 1 counts as normal: a stored 0 or 2 gives special. The fallback 1 is spelled out
  // here, so it has to be kept in step with the struct's own default.
  p.currentIsNormal = store.getInt(GameManager::kCurrIsNormalKey, 1) == 1;
  return p;
}

std::string describe(const StoredGameProgress& p) {
  // No newline at the end; the caller adds it.
  return "stored-progress: shown=" + std::to_string(p.shownNumber) + " score=" + std::to_string(p.score) +
         " iq=" + std::to_string(p.iqProgress) + " title=" + std::to_string(p.titleIndex) +
         " normal=" + std::to_string(p.normalIndex) + " special=" + std::to_string(p.specialIndex) +
         " current=" + (p.currentIsNormal ? "normal" : "special");
}

}  // namespace glyph
