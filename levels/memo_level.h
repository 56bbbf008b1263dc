// The memory level: covered cards on a playfield authored among the game's
// fields. Each run deals three pictures over the cards in a fresh order; the
// player uncovers two cards, and half a second later a matching pair
// vanishes while a mismatch is covered again. When every card is gone the
// level reports a special success. A mismatch costs only the wait.
//
// The playfield is the FieldController of the fields node's child named by
// fieldName ("MemoLevel" unless a level names another, such as a larger
// playfield). Each card carries a circular collision shape and, as its first
// child, the cover; its picture draws under the cover while covered (order
// -2) and over it while uncovered (order 1). The number of cards must be a
// multiple of 6 for every card to find a partner.
#pragma once

#include <string>
#include <vector>

#include "core/level.h"
#include "core/tile_desp.h"
#include "platform/base/vec.h"
#include "platform/gfx/sprite.h"
#include "platform/tween/tween.h"

namespace glyph {

class FieldController;

class MemoLevel : public eng::ComponentOf<MemoLevel, Level> {
 public:
  static constexpr int kPictureCount = 3;  // pictures dealt; the rest of array is unused
  static constexpr int kCoveredOrder = -2;
  static constexpr int kUncoveredOrder = 1;
  static constexpr float kRevealSeconds = 0.5f;  // both cards stay open this long
  static constexpr const char* kDefaultFieldName = "MemoLevel";

  MemoLevel() = default;
  // A copy takes the authored data only.
  MemoLevel(const MemoLevel& other);

  // --- authored ---
  std::vector<eng::Sprite> array;             // the three pictures dealt over the cards
  std::string fieldName = kDefaultFieldName;  // the playfield among the fields

  void OnHintVideoClose(bool result) override;
  void Init(eng::SceneObject* fields, eng::LineStrip* linePref, eng::SceneObject* finger) override;
  void DoTutor() override;
  void CheckInput() override;

  // Both cards stay open, untouchable, for kRevealSeconds; then they leave
  // play, and the level is solved when no card is left.
  void OnGuessRight(TileDesp& curr, TileDesp& last);
  // Both cards stay open, untouchable, for kRevealSeconds; then they are
  // covered again.
  void OnGuessError(TileDesp& curr, TileDesp& last);
  // Points the finger at the open card's partner, or else at the last card
  // in dealt order still in play.
  void HintLogic();
  void FingerAni(eng::Vec3 clickP);
  // Makes array three empty pictures unless it has three (an authoring aid).
  void EditorInitArray();

  // A card is in play until its pair is found.
  static bool inPlay(const TileDesp& card);

  BoardView board() const override;

  // --- the run, read-only ---
  const std::vector<TileDesp*>& cards() const { return allTiles; }
  const FieldController* field() const { return currField; }
  // The distinct cards of the pair being turned.
  const std::vector<TileDesp*>& turned() const { return currSelectResults; }
  bool guidedByHint() const { return hintClick; }

 private:
  void uncover(TileDesp& card, bool open);
  // Locks both cards open and, after the wait, runs `then`.
  void revealPair(TileDesp& curr, TileDesp& last, void (MemoLevel::*then)(TileDesp&, TileDesp&));
  void removePair(TileDesp& curr, TileDesp& last);
  void coverPair(TileDesp& curr, TileDesp& last);

  eng::Sequence pairWait_;  // the wait of the pair on show, if any

  // --- the run ---
  TileDesp* lastSelectTile = nullptr;        // the first card of the pair being turned
  std::vector<TileDesp*> currSelectResults;  // distinct cards of this pair; 2 locks input
  FieldController* currField = nullptr;
  std::vector<TileDesp*> allTiles;  // every card, in dealt order
  bool hintClick = false;           // a bought hint guides until the next pair is found
};

}  // namespace glyph
