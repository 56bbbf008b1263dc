// The pair-linking level, the game's main kind of puzzle. A field of two or
// three columns shows pictures that belong together across the columns; the
// player joins them with lines, by dragging from tile to tile or by tapping
// one tile and then another. Once every tile is joined the board is judged:
// all groups right solves the level, any wrong group turns its wrong lines
// red and fails it. Until the first solved level of this kind, a finger
// demonstrates one correct link at the start and after every move.
//
// The linking rules live in link_board.h and the line bookkeeping in
// line_pool.h; this component feeds them the pointer and applies their
// outcome to highlights, lines, the tutorial and the game controller.
#pragma once

#include <span>
#include <vector>

#include "core/field_controller.h"
#include "core/level.h"
#include "core/picture_sets.h"
#include "core/set_type.h"
#include "core/tile_desp.h"
#include "levels/line_pool.h"
#include "levels/link_board.h"
#include "platform/base/vec.h"
#include "platform/gfx/line_strip.h"
#include "platform/scene/weak.h"
#include "platform/tween/tween.h"

namespace eng {
class Log;
}

namespace glyph {

class NormallevelManager : public eng::ComponentOf<NormallevelManager, Level> {
 public:
  // --- authored ---
  SetType FieldType = SetType::Set_3_3;  // the shape, which names the field object
  LevelData normalPairs;                 // entry c: the pictures of column c, picture r for tile row r

  NormallevelManager() = default;
  // A copy takes the authored data only; its run starts at its own Init.
  NormallevelManager(const NormallevelManager& other);
  ~NormallevelManager() override = default;

  void Init(eng::SceneObject* fields, eng::LineStrip* linePref, eng::SceneObject* finger) override;
  // Hides the level and clears its board: no groups, no link lines, no
  // pictures. The field stays shown until the next level's Init.
  void ReleaseGame() override;
  void DoTutor() override;
  // Also removes the demonstration line.
  void StopTutor() override;
  void OnHintVideoClose(bool result) override;
  void CheckInput() override;

  // For authoring: sets the shape and makes the picture slots fit it,
  // keeping pictures that already fit. A value past the six shapes clears
  // the pictures.
  void SetDataEditor(SetType t);

  BoardView board() const override;

  // --- the run, read-only ---
  const LinkedPairs& groups() const { return linkedPairs; }
  const LinePool& linkLines() const { return lines; }
  // The tile waiting for a linking tap, if any.
  const TileDesp* waitingTile() const { return lastTappedTile; }
  // The demonstration's line while the tutorial shows one.
  const eng::LineStrip* demonstrationLine() const { return tutorLine.get(); }
  FieldController* field() const { return currField.get(); }
  // Tiles in a complete group; -1 for a shape outside the six.
  int groupSize() const { return pairChildCount; }

 protected:
  void onDestroy() override;

 private:
  // --- the board, over linkedPairs and pairChildCount ---
  bool canLink(const TileDesp& a, const TileDesp& b) const;
  void link(TileDesp& a, TileDesp& b);
  void breakLink(TileDesp& tile);
  bool linkBreakOrigin(const TileDesp& a, const TileDesp& b) const;
  // Before joining goes into target's group: the group's tile of joining's
  // column leaves it, so that no group holds two tiles of one column.
  void makeRoomIn(const TileDesp& target, const TileDesp& joining);
  bool childrenAllLinked(const TileDesp* tile) const;
  bool hasLinked(const TileDesp* tile) const;
  bool allLinked(int pairChild, int pairs) const;
  bool checkSuccess(int pairChild) const;
  void showErrorLine();

  // --- lines ---
  eng::LineStrip* getOneLine();
  eng::LineStrip* getLineByPos(std::span<const eng::Vec3> points) const;
  void deleteLine(eng::Vec3 point);
  eng::LineStrip* newLine(eng::SceneObject* parent, const char* name);

  // --- set-up ---
  void releaseGame();
  void SetPairChildByType(SetType t);
  void disorderTiles(std::vector<TilesContainer>& container);

  // --- tutorial and hint ---
  void HintLogic();
  void FingerAni(eng::Vec3 start, eng::Vec3 end);

  // --- the three phases of a frame's pointer ---
  void onPress(TileDesp& tile, eng::Vec3 at);
  // Ends every tile's bounce at rest, without its callbacks.
  void completeBounces();
  void onDrag(eng::Vec3 at);
  void onRelease();
  TileDesp* tileAt(eng::Vec3 point) const;
  void judge();
  eng::Log* log() const;

  // --- the run, rebuilt by Init ---
  int pairChildCount = 0;  // tiles in a complete group = columns; -1 for a shape outside the six
  int pairsCount = 0;      // groups needed = tiles per column
  eng::Weak<FieldController> currField;
  eng::LineStrip* linePref = nullptr;  // the game's line template, handed to Init
  LinePool lines;                      // link lines; a free one has no points
  eng::Weak<eng::LineStrip> currLine;  // the rubber band that follows a drag
  eng::Weak<eng::LineStrip> tutorLine;
  TileDesp* currSelectTile = nullptr;  // where a drag goes on from
  TileDesp* lastTappedTile = nullptr;  // the selected tile, waiting for a linking tap
  LinkedPairs linkedPairs;             // each group sorted by column

  eng::Sequence fingerLoop_;  // the running demonstration's step, if any

  // Rewinds a drawn link between its timed frames.
  friend struct LinkDragRewind;
};

}  // namespace glyph
