/*
 * Holds a loaded level against what its class looks up and deals, and collects each shortfall as a
 * line of text without changing the scene. levelContentProblems creates one Problems collector,
 * picks the check by the level's dynamic type and hands back the collected lines in the order they
 * were found. Only the pair-linking and memo checks use the fields node, since the other kinds
 * keep their objects below the level itself. A check goes on after a problem, so one run reports
 * as much as it can, and returns early only where the next step would need what is missing.
 */
#include "tests/content/level_content.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/field_controller.h"
#include "core/level.h"
#include "core/set_type.h"
#include "core/tile_desp.h"
#include "levels/bonus_level1.h"
#include "levels/bonus_level2.h"
#include "levels/draw_level.h"
#include "levels/half_level.h"
#include "levels/memo_level.h"
#include "levels/normallevel_manager.h"
#include "levels/shadow_level.h"
#include "platform/gfx/sprite_view.h"
#include "platform/scene/scene_object.h"
#include "platform/shapes/bounds.h"
#include "platform/shapes/polygon_shape.h"
#include "platform/shapes/shape.h"
#include "screens/error_cross_controller.h"

namespace glyph {
namespace {

// The playing field is 7.5 units wide; a row of answers two apart fits four.
constexpr float kPlayingHalfWidth = 3.75f;
// With the row centred, four answers sit at -3, -1, 1 and 3, within the half width of 3.75; a
// fifth would push the outer centres to -4 and 4.
constexpr std::size_t kMostAnswers = 4;
// The number of cards in a playfield must be a multiple of this: 12 passes, 10 is reported. The
// message in checkMemo spells out the 6, so both change together.
constexpr std::size_t kMemoDeal = 6;

// The helpers note a problem and carry on instead of throwing, which lets a check call several in
// a row and report them all.
class Problems {
 public:
  void add(std::string text) { lines_.push_back(std::move(text)); }
  // Moves the list out, so it is called once, after the last add.
  std::vector<std::string> take() { return std::move(lines_); }

  // The named child of the level, or null after noting it.
  const eng::SceneObject* child(const eng::SceneObject& level, std::string_view name) {
    // Callers that need only the presence of a child drop the returned pointer; the problem is
    // noted here either way.
    const eng::SceneObject* c = level.findChild(name);
    if (!c) add("no child \"" + std::string(name) + "\"");
    return c;
  }
  // A template tile: a TileDesp with a collision shape and a sprite renderer.
  void tileTemplate(const eng::SceneObject& level, std::string_view name) {
    const eng::SceneObject* t = child(level, name);
    // A missing template is one problem; going on would dereference null.
    if (!t) return;
    const std::string what = "\"" + std::string(name) + "\"";
    // The three components are tested separately, so a bare object gives three lines.
    if (!t->get<TileDesp>()) add(what + " has no TileDesp");
    if (!t->get<eng::Shape>()) add(what + " has no collision shape");
    if (!t->get<eng::SpriteView>()) add(what + " has no SpriteView");
  }
  // needsController is false for a level whose cross may be a plain object; the hidden state is
  // required in both cases.
  void cross(const eng::SceneObject& level, bool needsController) {
    const eng::SceneObject* c = child(level, "cross");
    if (c && needsController && !c->get<ErrorCrossController>()) add("\"cross\" has no ErrorCrossController");
    if (c && c->activeFlag()) add("\"cross\" must be authored hidden, so that it shows only at a wrong move");
  }
  // Positions in the message count from 0. An empty list yields nothing here, so callers test the
  // number of pictures themselves.
  void pictures(const std::vector<eng::Sprite>& sprites, const std::string& where) {
    for (std::size_t i = 0; i < sprites.size(); ++i)
      if (sprites[i].empty()) add(where + ": picture " + std::to_string(i) + " is empty");
  }

 private:
  std::vector<std::string> lines_;
};

// Columns and tiles per column of each pair-linking shape.
struct Shape {
  // Zero columns, the default, marks a type that has no pair-linking shape. This struct only holds
  // counts and is unrelated to eng::Shape, the collision shape.
  std::size_t columns = 0;
  std::size_t rows = 0;
};

// The number of figures in the name gives the columns and their value the rows: Set_4_4_4 becomes
// 3 columns of 4 tiles.
Shape shapeOf(SetType type) {
  switch (type) {
    case SetType::Set_3_3:
      return {2, 3};
    case SetType::Set_3_3_3:
      return {3, 3};
    case SetType::Set_4_4:
      return {2, 4};
    case SetType::Set_4_4_4:
      return {3, 4};
    case SetType::Set_5_5:
      return {2, 5};
    case SetType::Set_5_5_5:
      return {3, 5};
    // Listed by name instead of under a default label, so that a compiler that warns about
    // unhandled enumerators points here when a type is added.
    case SetType::Fill:
    case SetType::Memo:
      break;
  }
  // Also reached by a number that matches no enumerator, which authored data can hold.
  return {};
}

// Finds the controller of a named field. A missing field and a field without the component give
// different messages; both return null, and the callers then skip the tile checks.
const FieldController* field(Problems& p, const eng::SceneObject* fields, const std::string& name) {
  // A scene without a fields node is treated like one that lacks this field.
  const eng::SceneObject* f = fields ? fields->findChild(name) : nullptr;
  if (!f) {
    p.add("no field \"" + name + "\" under the fields node");
    return nullptr;
  }
  const auto* controller = f->get<FieldController>();
  if (!controller) p.add("field \"" + name + "\" has no FieldController");
  return controller;
}

// A field's tiles must lie within the playing width and apart from each
// other: a tile past the edge is cut off on a narrow screen, and touching
// boxes make a touch between two tiles pick either.
void checkTilePlaces(Problems& p, const FieldController& field, const std::string& name) {
  // Gathers the tiles of all columns in one list, so neighbours in different columns are compared
  // too. Null tiles and tiles without a shape are left out, as both callers have already reported
  // them.
  std::vector<std::pair<const TileDesp*, eng::Bounds>> boxes;
  for (const TilesContainer& column : field.AllTiles)
    for (const TileDesp* t : column.tiles)
      if (const eng::Shape* shape = t ? t->object().get<eng::Shape>() : nullptr)
        boxes.emplace_back(t, shape->worldBounds());
  // Starting j after i visits each pair once: three tiles give 0-1, 0-2 and 1-2.
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const auto& [tile, box] = boxes[i];
    // The bounds are in world space, so the field's own position counts. An edge exactly on the
    // limit passes: a tile one unit wide centred at 3.25 ends at 3.75 and is accepted, one at 3.5
    // ends at 4 and is reported. Height is not limited.
    if (box.min.x < -kPlayingHalfWidth || box.max.x > kPlayingHalfWidth)
      p.add("field " + name + ": tile \"" + tile->object().name() + "\" reaches past the 7.5-unit playing width");
    for (std::size_t j = i + 1; j < boxes.size(); ++j)
      if (box.intersects(boxes[j].second))
        p.add("field " + name + ": tiles \"" + tile->object().name() + "\" and \"" + boxes[j].first->object().name() +
              "\" touch");
  }
}

// FieldType drives the whole check: it gives the expected counts for both the pictures and the
// tiles, and its name is the name of the field to look up.
void checkLinking(Problems& p, const NormallevelManager& level, const eng::SceneObject* fields) {
  const Shape shape = shapeOf(level.FieldType);
  const std::string name(setTypeName(level.FieldType));
  // Without a shape there are no counts to compare with and no field to open.
  if (shape.columns == 0) {
    // A value without a name is printed as its number, so the message still identifies it.
    p.add("FieldType " + (name.empty() ? std::to_string(static_cast<int>(level.FieldType)) : name) +
          " is no pair-linking shape");
    return;
  }
  const auto& columns = level.normalPairs.AllSprites;
  // A wrong number of columns does not end the check. The loop below runs over the columns that
  // exist, so their own faults show up in the same run.
  if (columns.size() != shape.columns)
    p.add(name + " needs " + std::to_string(shape.columns) + " picture columns, normalPairs has " +
          std::to_string(columns.size()));
  for (std::size_t c = 0; c < columns.size(); ++c) {
    if (columns[c].sprites.size() != shape.rows)
      p.add(name + " needs " + std::to_string(shape.rows) + " pictures in column " + std::to_string(c) + ", it has " +
            std::to_string(columns[c].sprites.size()));
    p.pictures(columns[c].sprites, "column " + std::to_string(c));
  }
  // Looked up after the pictures, so that a missing field does not hide picture problems.
  const FieldController* f = field(p, fields, name);
  if (!f) return;
  if (f->AllTiles.size() != shape.columns)
    p.add("field " + name + " has " + std::to_string(f->AllTiles.size()) + " columns");
  for (std::size_t c = 0; c < f->AllTiles.size(); ++c) {
    const auto& tiles = f->AllTiles[c].tiles;
    if (tiles.size() != shape.rows)
      p.add("field " + name + " column " + std::to_string(c) + " has " + std::to_string(tiles.size()) + " tiles");
    for (const TileDesp* t : tiles)
      if (!t || !t->object().get<eng::Shape>()) p.add("field " + name + " has a tile without a collision shape");
  }
  checkTilePlaces(p, *f, name);
}

void checkMemo(Problems& p, const MemoLevel& level, const eng::SceneObject* fields) {
  // More pictures than kPictureCount are accepted, and the emptiness test that follows covers the
  // extra ones as well.
  if (level.array.size() < static_cast<std::size_t>(MemoLevel::kPictureCount))
    p.add("array needs " + std::to_string(MemoLevel::kPictureCount) + " pictures, it has " +
          std::to_string(level.array.size()));
  p.pictures(level.array, "array");
  const FieldController* f = field(p, fields, level.fieldName);
  if (!f) return;
  std::size_t cards = 0;
  for (const TilesContainer& column : f->AllTiles)
    for (const TileDesp* t : column.tiles) {
      // Counted before the null test, so a missing card still takes its place in the total: 12
      // entries with one null give the missing-card line but no complaint about the number.
      ++cards;
      if (!t) {
        p.add("playfield " + level.fieldName + " lists a missing card");
        continue;
      }
      if (!t->object().get<eng::Shape>()) p.add("a card of " + level.fieldName + " has no collision shape");
      // Only the presence of a first child can be told here, not whether it is really a cover.
      if (t->object().childCount() == 0) p.add("a card of " + level.fieldName + " has no cover as its first child");
    }
  // Zero needs its own test, because 0 % 6 is 0 and an empty playfield would pass as a multiple.
  if (cards == 0 || cards % kMemoDeal != 0)
    p.add("playfield " + level.fieldName + " has " + std::to_string(cards) + " cards, not a multiple of 6");
  checkTilePlaces(p, *f, level.fieldName);
}

// Group entry 0 sets the number of pairs; the other entries and Completions must match it. With 5,
// 4 and 5 pictures the one line is that entry 1 has 4 halves for 5 pictures.
void checkHalf(Problems& p, const HalfLevel& level) {
  const eng::SceneObject& o = level.object();
  p.tileTemplate(o, "tile");
  p.child(o, "slot");
  p.child(o, "up half");
  p.cross(o, true);
  // Stops here because entry 0 is read next and an empty Group has none.
  if (level.Group.size() < 2) {
    p.add("Group needs the upper and the lower halves, it has " + std::to_string(level.Group.size()) + " entries");
    return;
  }
  const std::size_t n = level.Group[0].content.size();
  if (n == 0) p.add("Group entry 0 has no pictures");
  for (std::size_t g = 1; g < level.Group.size(); ++g)
    if (level.Group[g].content.size() != n)
      p.add("Group entry " + std::to_string(g) + " has " + std::to_string(level.Group[g].content.size()) +
            " halves for " + std::to_string(n) + " pictures");
  if (level.Completions.size() != n)
    p.add("Completions has " + std::to_string(level.Completions.size()) + " pictures for " + std::to_string(n) +
          " pairs");
  for (std::size_t g = 0; g < level.Group.size(); ++g)
    p.pictures(level.Group[g].content, "Group entry " + std::to_string(g));
  p.pictures(level.Completions, "Completions");
}

void checkShadow(Problems& p, const ShadowLevel& level) {
  p.tileTemplate(level.object(), "shadow tile");
  // pictures() is silent about an empty list, hence the separate test.
  if (level.Array.empty()) p.add("Array has no pictures");
  p.pictures(level.Array, "Array");
}

void checkGapFilling(Problems& p, const BonusLevel1& level) {
  const eng::SceneObject& o = level.object();
  p.tileTemplate(o, "tile");
  // The cross of this kind needs no ErrorCrossController, but must still exist and be hidden.
  p.cross(o, false);
  if (const eng::SceneObject* strip = p.child(o, "pad")) {
    // The box is asked of the strip object itself; shapes on its children do not count.
    if (!strip->get<eng::Shape>()) p.add("\"pad\" has no collision box of its own");
    if (strip->childCount() < BonusLevel1::kPadCount) p.add("\"pad\" has fewer than 4 children");
    // Bounded by both counts, so a strip with three children is reported as short and those three
    // are still examined.
    for (std::size_t i = 0; i < BonusLevel1::kPadCount && i < strip->childCount(); ++i) {
      const eng::SceneObject& pad = strip->child(i);
      if (!pad.get<TileDesp>() || !pad.get<eng::SpriteView>())
        p.add("pad " + std::to_string(i) + " (\"" + pad.name() + "\") needs a TileDesp and a SpriteView");
    }
  }
  if (level.Group.empty()) p.add("Group has no series");
  // Each series contributes one answer, so the number of series is the length of the answer row.
  if (level.Group.size() > kMostAnswers)
    p.add(std::to_string(level.Group.size()) + " series give more answers than the row has room for");
  for (std::size_t g = 0; g < level.Group.size(); ++g) {
    const auto& content = level.Group[g].content;
    if (content.size() != BonusLevel1::kPadCount)
      p.add("series " + std::to_string(g) + " has " + std::to_string(content.size()) + " pictures, not 4");
    p.pictures(content, "series " + std::to_string(g));
  }
  // Answers that look alike leave the player guessing which one fits.
  std::map<std::string, std::size_t> answers;
  // Maps the texture of each answer, the last picture of a series, to the first series that uses
  // it.
  for (std::size_t g = 0; g < level.Group.size(); ++g) {
    const auto& content = level.Group[g].content;
    // Short series and empty answers were reported above. Testing the size first also keeps back()
    // off an empty list.
    if (content.size() < BonusLevel1::kPadCount || content.back().empty()) continue;
    // emplace leaves an existing entry alone, so later repeats are all reported against the
    // earliest: if series 0, 1 and 2 share an answer, the lines name 0 and 1, then 0 and 2.
    const auto [first, fresh] = answers.emplace(content.back().texture, g);
    if (!fresh)
      p.add("series " + std::to_string(first->second) + " and " + std::to_string(g) + " have the same answer");
  }
}

void checkTwoAreas(Problems& p, const BonusLevel2& level) {
  const eng::SceneObject& o = level.object();
  p.tileTemplate(o, "tile");
  // Uses findChild because tileTemplate has already noted a missing tile; child() would report it
  // twice.
  if (const eng::SceneObject* t = o.findChild("tile"); t && t->activeFlag())
    p.add("\"tile\" must be hidden, so that pictures start hidden");
  // child() notes an absent area, and the box test applies only to one that is there.
  for (const char* name : {"are1", "are2"})
    if (const eng::SceneObject* area = p.child(o, name); area && !area->get<eng::Shape>())
      p.add("\"" + std::string(name) + "\" has no collision box as its drop zone");
  p.child(o, "wait zone");
  p.cross(o, true);
  // Entries 0 and 1 are read by index from here on, so any other number ends the check.
  if (level.Group.size() != 2) {
    p.add("Group needs two categories, it has " + std::to_string(level.Group.size()));
    return;
  }
  // The first category sets the slots for both rows, and one picture of each category is its
  // example. Sizes 5 and 4 pass; 4 and 5 are reported, as the fifth picture has no slot.
  const std::size_t slots = level.Group[0].content.size();
  if (slots < 2) p.add("the first category has nothing to sort besides its example");
  if (level.Group[1].content.size() < 2) p.add("the second category has nothing to sort besides its example");
  if (level.Group[1].content.size() > slots)
    p.add("the second category has more pictures than its row has slots (" + std::to_string(slots) + ")");
  for (std::size_t g = 0; g < 2; ++g) p.pictures(level.Group[g].content, "category " + std::to_string(g));
  // A picture shown twice could belong to either area.
  std::set<std::string> seen;
  // One set serves both categories, so it catches repeats within a category and across the two;
  // the line names the category of the later copy. Empty pictures are skipped, or two of them
  // would count as a repeat.
  for (std::size_t g = 0; g < 2; ++g)
    for (const eng::Sprite& picture : level.Group[g].content)
      if (!picture.empty() && !seen.insert(picture.texture).second)
        p.add("category " + std::to_string(g) + " repeats a picture (" + picture.texture + ")");
}

// Children are taken by position: child 0 is the shown part, the rest are parts to find.
// Reordering them in the scene changes what is required of each.
void checkTap(Problems& p, const DrawLevel& level) {
  const eng::SceneObject& o = level.object();
  if (o.childCount() < 2) p.add("a picture needs a shown part and at least one part to find");
  for (std::size_t i = 0; i < o.childCount(); ++i) {
    const eng::SceneObject& part = o.child(i);
    const std::string what = "part \"" + part.name() + "\"";
    const auto* renderer = part.get<eng::SpriteView>();
    if (!renderer || renderer->sprite.empty()) p.add(what + " has no sprite");
    // The shown part needs a sprite but no tap region.
    if (i == 0) continue;
    const auto* region = part.get<eng::PolygonShape>();
    if (!region)
      p.add(what + " has no polygon tap region");
    else if (region->points.size() < 3)
      p.add(what + "'s polygon has fewer than 3 points");
  }
}

}  // namespace

// The first cast that succeeds decides, so a class derived from another one in this chain has to
// be tested before its base. A kind that matches none is itself a problem, which keeps a new level
// class from passing unchecked.
std::vector<std::string> levelContentProblems(const Level& level, const eng::SceneObject* fields) {
  Problems p;
  // Asked of every level, whatever its kind.
  if (level.object().activeFlag()) p.add("the level object must be authored inactive");
  if (const auto* l = dynamic_cast<const NormallevelManager*>(&level))
    checkLinking(p, *l, fields);
  else if (const auto* m = dynamic_cast<const MemoLevel*>(&level))
    checkMemo(p, *m, fields);
  else if (const auto* h = dynamic_cast<const HalfLevel*>(&level))
    checkHalf(p, *h);
  else if (const auto* s = dynamic_cast<const ShadowLevel*>(&level))
    checkShadow(p, *s);
  else if (const auto* b1 = dynamic_cast<const BonusLevel1*>(&level))
    checkGapFilling(p, *b1);
  else if (const auto* b2 = dynamic_cast<const BonusLevel2*>(&level))
    checkTwoAreas(p, *b2);
  else if (const auto* d = dynamic_cast<const DrawLevel*>(&level))
    checkTap(p, *d);
  else
    p.add("a level of a kind the content check does not know");
  return p.take();
}

}  // namespace glyph
