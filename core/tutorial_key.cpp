/*
 * Reads and writes one flag per key; a stored value other than 1 leaves the tutorial due.
 */
#include "core/tutorial_key.h"

#include "platform/store/key_value_store.h"

namespace glyph {

bool tutorialDue(const eng::KeyValueStore& store, std::string_view key) { return store.getInt(key, 0) != 1; }

void markTutorialDone(eng::KeyValueStore& store, std::string_view key) { store.setInt(key, 1); }

}  // namespace glyph
