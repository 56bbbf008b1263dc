/*
 * Checks that scene files written as JSON become trees of objects with typed components, or are
 * refused with exact errors. The fixture registers a handful of small components, and the tests
 * load files or inline text through SceneLoader and inspect the objects, the references between
 * them and the log. A parameterised table feeds in one mistake at a time. The last part loads the
 * same scenes with their files read ahead by SceneReadAhead, and compares a printed description of
 * each outcome with that of a plain load, then changes files between reading and loading.
 */
#include "platform/resources/scene_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/resources/reference_remap.h"
#include "platform/resources/scene_read_ahead.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

// The values have a gap on purpose of the checks: Fill is 10, not 2, so a number in a scene has to
// match a listed value and cannot be treated as an index. 5 is refused.
enum class Shape { Pair = 0, Triple = 1, Fill = 10 };

class Label : public ComponentOf<Label> {
 public:
  std::string text;
};

// A component with a reference to another object. The tests read its row to tell which copy or
// which version of a file they are looking at.
class Piece : public ComponentOf<Piece> {
 public:
  int row = 0;
  int colum = 0;
  Sprite image;
  SceneObject* highlight = nullptr;
  int rowAtAwake = -1;  // shows the fields were in place before awake

  // Called when a tree is copied, so that highlight points at the copy's own object instead of the
  // one in the tree it was copied from.
  void remapReferences(const CloneMap& map) override { remapFields(map, highlight); }

 protected:
  void awake() override { rowAtAwake = row; }
};

// A plain record rather than a component, so its remapReferences is not virtual; it is reached
// through the columns that Board passes to remapFields.
struct Column {
  std::vector<Piece*> tiles;
  void remapReferences(const CloneMap& map) { remapFields(map, tiles); }
};

// Holds no references and so needs no remapping. The array has a fixed size, which makes a list of
// any length but 2 an error.
struct Pictures {
  std::array<Sprite, 2> sprites;
};

// Has a field for each kind of value the tests read: nested records, enumerations, colours,
// vectors, numbers, text, and references to components and objects, both raw and weak.
class Board : public ComponentOf<Board> {
 public:
  std::vector<Column> columns;
  std::vector<Pictures> pictures;
  Shape shape = Shape::Pair;
  std::vector<Shape> shapes;
  Color tint, fade;
  Vec2 size;
  Vec3 origin;
  float speed = 0;
  double ratio = 0;
  bool wrap = false;
  std::string title;
  Piece* first = nullptr;
  Weak<SceneObject> finger;
  Label* caption = nullptr;
  SceneObject* self = nullptr;
  std::string shown;

  // Records whether first was already set when the property was applied. The text ends in "after
  // binding" if references were bound before properties, and in "after nothing" otherwise.
  void setShownTitle(const std::string& t) { shown = "shown " + t + " after " + (first ? "binding" : "nothing"); }
  // Every field that holds a reference, directly or inside a record, has to be listed here. One
  // left out would still point into the template after a copy is made.
  void remapReferences(const CloneMap& map) override { remapFields(map, columns, first, finger, caption, self); }
};

// An abstract base whose fields a concrete type inherits.
class LevelBase : public Component {
 public:
  bool success = false;
  int id = 0;
};
// Names LevelBase as its base, so it carries success and id beside its own field. The registration
// has to repeat this with inherits for a scene to set them.
class Quiz : public ComponentOf<Quiz, LevelBase> {
 public:
  int extra = 0;
};

// Registers the components under the names that the scene files use. Tests read the shared test
// data through resources, and the log is captured so that refusals can be checked.
class SceneLoaderTest : public ::testing::Test {
 protected:
  SceneLoaderTest() {
    log.setEchoToStderr(false);
    registry.enumeration<Shape>("Shape", {{"Pair", Shape::Pair}, {"Triple", Shape::Triple}, {"Fill", Shape::Fill}});
    registry.component<Label>("Label").field("text", &Label::text);
    // The order of the fields is visible: the UnknownField case expects them listed as row, colum,
    // image, highlight.
    registry.component<Piece>("Piece")
        .field("row", &Piece::row)
        .field("colum", &Piece::colum)
        .field("image", &Piece::image)
        .field("highlight", &Piece::highlight);
    registry.record<Column>("Column").field("tiles", &Column::tiles);
    registry.record<Pictures>("Pictures").field("sprites", &Pictures::sprites);
    registry.component<Board>("Board")
        .field("columns", &Board::columns)
        .field("pictures", &Board::pictures)
        .field("shape", &Board::shape)
        .field("shapes", &Board::shapes)
        .field("tint", &Board::tint)
        .field("fade", &Board::fade)
        .field("size", &Board::size)
        .field("origin", &Board::origin)
        .field("speed", &Board::speed)
        .field("ratio", &Board::ratio)
        .field("wrap", &Board::wrap)
        .field("title", &Board::title)
        .field("first", &Board::first)
        .field("finger", &Board::finger)
        .field("caption", &Board::caption)
        .field("self", &Board::self)
        .property("shownTitle", &Board::setShownTitle);
    // Registered for the sake of the fields that others inherit. A scene that names LevelBase as a
    // component type is refused as abstract.
    registry.abstractComponent<LevelBase>("LevelBase")
        .field("success", &LevelBase::success)
        .field("id", &LevelBase::id);
    registry.component<Quiz>("Quiz").inherits<LevelBase>().field("extra", &Quiz::extra);
  }

  // The order matters: capture needs log, and loader needs resources and registry. The loader is
  // made while the registry is still empty, and the constructor body fills it afterwards.
  Log log;
  LogCapture capture{log};
  Resources resources{GLYPH_TEST_DATA_DIR, log};
  ComponentRegistry registry;
  SceneLoader loader{resources, registry};
};

TEST_F(SceneLoaderTest, ReadsEveryKindOfValueAndBindsReferencesIntoTheLoadedObjects) {
  World world;
  auto added = loader.loadInto(world, "scenes/board");
  // On failure this prints the first error; the check for an empty list keeps front() from being
  // called when there is none.
  ASSERT_TRUE(added.ok()) << (added.errors.empty() ? "" : added.errors.front().text());
  ASSERT_EQ(added.roots.size(), 1u);

  SceneObject* board = world.find("Game/Board");
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->localPosition(), Vec3(1, 2, 3));
  EXPECT_EQ(board->localScale(), Vec3(2, 2, 2));
  EXPECT_EQ(board->localRotation(), 90);
  EXPECT_FALSE(world.find("Game/Finger")->activeFlag());
  EXPECT_FALSE(world.find("Game/Board/b")->get<Piece>()->enabled());

  const Board& b = *board->get<Board>();
  Piece* a = world.find("Game/Board/a")->get<Piece>();
  Piece* pb = world.find("Game/Board/b")->get<Piece>();
  Piece* c = world.find("Game/Board/c")->get<Piece>();
  ASSERT_EQ(b.columns.size(), 2u);
  EXPECT_EQ(b.columns[0].tiles, (std::vector<Piece*>{a, pb}));
  EXPECT_EQ(b.columns[1].tiles, (std::vector<Piece*>{c}));
  EXPECT_EQ(b.first, a);
  EXPECT_EQ(b.finger.get(), world.find("Game/Finger"));
  EXPECT_EQ(b.caption, world.find("Game/Caption")->get<Label>());
  EXPECT_EQ(b.self, board);
  EXPECT_EQ(a->highlight, world.find("Game/Board/a/glow"));
  // The property's setter saw first already set, so properties are applied after references are
  // bound.
  EXPECT_EQ(b.shown, "shown hi after binding");

  ASSERT_EQ(b.pictures.size(), 1u);
  EXPECT_EQ(b.pictures[0].sprites[0].texture, "emoji:🍎");
  // The expected value is made from the whole pear and then cut, so the loaded sprite must equal
  // what upperHalf() gives.
  Sprite pear;
  pear.texture = "emoji:🍐";
  EXPECT_EQ(b.pictures[0].sprites[1], pear.upperHalf());
  EXPECT_EQ(a->image.texture, "Images/tiles");
  EXPECT_EQ(a->image.region, (UvRect{0, 0, 0.5f, 0.5f}));
  EXPECT_EQ(a->image.size, (Vec2{1.2f, 1.2f}));
  EXPECT_EQ(a->image.pivot, (Vec2{0.5f, 0}));

  EXPECT_EQ(b.shape, Shape::Triple);
  EXPECT_EQ(b.shapes, (std::vector<Shape>{Shape::Pair, Shape::Fill}));
  // The alpha is 128 steps of 255, about 0.502, so comparing with 0.5 would fail.
  EXPECT_EQ(b.tint, (Color{1, 0, 0, 128 / 255.0f}));
  EXPECT_EQ(b.fade, (Color{0, 0.5f, 1, 1}));
  EXPECT_EQ(b.size, (Vec2{2, 3}));
  EXPECT_EQ(b.origin, Vec3(1, 2, 0));
  EXPECT_EQ(b.speed, 1.5f);
  EXPECT_EQ(b.ratio, 0.25);
  EXPECT_TRUE(b.wrap);
  EXPECT_EQ(b.title, "hello");

  const Quiz* quiz = world.find("Game")->get<Quiz>();
  EXPECT_EQ(quiz->id, 7);
  EXPECT_TRUE(quiz->success);
  EXPECT_EQ(quiz->extra, 2);
  // Equals the row in the file rather than the default 0, so awake ran after the fields were
  // filled.
  EXPECT_EQ(a->rowAtAwake, 1);
}

TEST_F(SceneLoaderTest, IncludedFilesLandWhereTheyAreIncludedAndShareReferences) {
  World world;
  auto added = loader.loadInto(world, "scenes/game");
  ASSERT_TRUE(added.ok()) << (added.errors.empty() ? "" : added.errors.front().text());
  // The file's own roots first, then those of its top-level include.
  ASSERT_EQ(world.rootCount(), 3u);
  // Caption comes from the included file and follows the two roots of the file itself, Manager and
  // Levels.
  EXPECT_EQ(world.root(2).name(), "Caption");

  SceneObject* levels = world.find("Levels");
  ASSERT_EQ(levels->childCount(), 2u);
  EXPECT_EQ(levels->child(0).name(), "level_a");
  EXPECT_FALSE(levels->child(0).activeFlag());
  Piece* tile = world.find("Levels/level_a/tile")->get<Piece>();
  EXPECT_EQ(tile->row, 4);
  EXPECT_EQ(tile->highlight, world.find("Caption"));  // a level file reaching into the interface file
  const Board* manager = world.find("Manager")->get<Board>();
  // The reference crosses files: the manager sits in the including file and the tile in an
  // included one, so references are resolved over the whole set of loaded objects.
  EXPECT_EQ(manager->first, tile);
  EXPECT_EQ(manager->finger.get(), world.find("Levels/level_b"));
}

// The text holds no object called Services, so the reference can be found only in the world passed
// to parse. The new object itself stays detached, in loaded.objects.
TEST_F(SceneLoaderTest, AbsoluteReferencesFallBackToTheWorldsRoots) {
  World world;
  SceneObject& kept = world.create("Services");
  kept.createChild("finger");
  auto loaded = loader.parse(R"({"objects": [{"name": "B", "components": [
                                   {"type": "Board", "fields": {"self": "@Services/finger"}}]}]})",
                             "inline.json", &world);
  ASSERT_TRUE(loaded.ok());
  EXPECT_EQ(loaded.objects.at(0)->get<Board>()->self, kept.find("finger"));
}

// Two copies of one template are put into a world. Each must refer to its own tiles, and changes
// to one must reach neither the other copy nor the template.
TEST_F(SceneLoaderTest, TemplateCopiesGetTheirOwnReferencesAndState) {
  std::unique_ptr<SceneObject> field = loader.loadTemplate("scenes/templates/field");
  ASSERT_NE(field, nullptr);
  World world;
  SceneObject& one = world.adopt(field->instantiate());
  SceneObject& two = world.adopt(field->instantiate());
  // Only the first copy is switched on; the second keeps the inactive flag it was made with, which
  // the checks below compare.
  one.setActive(true);

  for (SceneObject* copy : {&one, &two}) {
    const Board& b = *copy->get<Board>();
    Piece* t0 = copy->find("t0")->get<Piece>();
    Piece* t1 = copy->find("t1")->get<Piece>();
    EXPECT_EQ(b.columns.at(0).tiles, (std::vector<Piece*>{t0, t1}));
    EXPECT_EQ(b.first, t1);
    EXPECT_EQ(b.finger.get(), copy->find("t0"));
    EXPECT_EQ(t0->highlight, copy->find("t0/glow"));
  }
  one.find("t1")->get<Piece>()->row = 9;
  EXPECT_EQ(two.find("t1")->get<Piece>()->row, 1);
  EXPECT_EQ(field->find("t1")->get<Piece>()->row, 1);
  EXPECT_TRUE(one.activeFlag());
  EXPECT_FALSE(two.activeFlag());
  // The template stays outside the world and untouched by its copies' lives.
  EXPECT_EQ(field->find("t0")->get<Piece>()->rowAtAwake, -1);
  EXPECT_EQ(one.find("t0")->get<Piece>()->rowAtAwake, 0);
}

// The 3 in the message matches the roots that the same file gives when loaded as a scene: two of
// its own and one included. The second load fails because the file does not exist.
TEST_F(SceneLoaderTest, TemplateFileMustHoldOneObject) {
  EXPECT_EQ(loader.loadTemplate("scenes/game"), nullptr);
  EXPECT_TRUE(capture.contains("must hold exactly one object, it holds 3"));
  EXPECT_EQ(loader.loadTemplate("scenes/no_such_template"), nullptr);
  EXPECT_TRUE(capture.contains("scenes/no_such_template"));
}

// One row of the table: a faulty text and the place and message expected for its single error.
struct ErrorCase {
  const char* name;
  // Two rows point into kDeepNesting and kLongEmoji. Those strings must stay defined ahead of the
  // table in this file, since their c_str() is taken while the table is initialised, and must not
  // change afterwards.
  const char* text;
  const char* file;  // where the error is reported; empty: the loaded text itself
  const char* objectPath;
  const char* field;
  const char* message;  // a fragment of the message
  // Stays 0 for mistakes in meaning; the rows for syntax and nesting errors give a position,
  // counted from 1.
  int line = 0;
  int column = 0;
};

// Walking a document recurses once per level: nesting beyond a fixed depth is
// refused as it is read, even under a key the loader would skip.
const std::string kDeepNesting = "{\"_note\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
// An emoji is drawn as one line and squared: 200 apples would want an image
// of many gigabytes.
const std::string kLongEmoji = [] {
  // The first raw string stops right after "emoji:", so the apples fall inside the JSON string,
  // and the second begins with the quote that closes it.
  std::string apples;
  for (int i = 0; i < 200; ++i) apples += "\U0001F34E";
  return R"({"objects": [{"name": "A", "components": [{"type": "Piece", "fields": {"image": "emoji:)" + apples +
         R"("}}]}]})";
}();

// Each text holds one mistake, reported exactly once and precisely.
const ErrorCase kErrorCases[] = {
    {"UnknownType", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
     "", "A/B", "components[0]", "unknown component type \"Nope\""},
    {"AbstractType", R"({"objects": [{"name": "A", "components": [{"type": "LevelBase"}]}]})", "", "A", "components[0]",
     "abstract"},
    {"UnknownField", R"({"objects": [{"name": "A", "components": [{"type": "Piece", "fields": {"rows": 1}}]}]})", "",
     "A", "Piece.rows", "unknown field of Piece (its fields: row, colum, image, highlight)"},
    {"UnknownComponentKey", R"({"objects": [{"name": "A", "components": [{"type": "Piece", "feilds": {}}]}]})", "", "A",
     "Piece.feilds", "unknown component key"},
    {"UnknownObjectKey", R"({"objects": [{"name": "A", "postion": [1, 2]}]})", "", "A", "postion",
     "unknown object key"},
    {"StringForNumber", R"({"objects": [{"name": "A", "components": [{"type": "Piece", "fields": {"row": "one"}}]}]})",
     "", "A", "Piece.row", "expected a whole number, got string \"one\""},
    {"FractionForInteger", R"({"objects": [{"name": "A", "components": [{"type": "Piece", "fields": {"row": 1.5}}]}]})",
     "", "A", "Piece.row", "expected a whole number"},
    {"NumberBeyondFloat",
     R"({"objects": [{"name": "A", "components": [{"type": "Board", "fields": {"speed": 1e300}}]}]})", "", "A",
     "Board.speed", "out of range"},
    {"NumberInReferenceList",
     R"({"objects": [{"name": "A", "components": [{"type": "Board", "fields": {"columns": [{"tiles": [5]}]}}]}]})", "",
     "A", "Board.columns[0].tiles[0]", "expected a reference"},
    {"UnknownRecordField",
     R"({"objects": [{"name": "A", "components": [{"type": "Board", "fields": {"columns": [{"tile": []}]}}]}]})", "",
     "A", "Board.columns[0].tile", "unknown field of Column"},
    {"UnknownEnumerator",
     R"({"objects": [{"name": "A", "components": [{"type": "Board", "fields": {"shape": "Square"}}]}]})", "", "A",
     "Board.shape", "expected a Shape: Pair (0), Triple (1), Fill (10)"},
    {"UnlistedEnumNumber", R"({"objects": [{"name": "A", "components": [{"type": "Board", "fields": {"shape": 5}}]}]})",
     "", "A", "Board.shape", "expected a Shape"},
    {"BadColour", R"({"objects": [{"name": "A", "components": [{"type": "Board", "fields": {"tint": "#12"}}]}]})", "",
     "A", "Board.tint", "expected a colour"},
    {"BadSprite", R"({"objects": [{"name": "A", "components": [{"type": "Piece", "fields": {"image": 5}}]}]})", "", "A",
     "Piece.image", "expected a sprite"},
    {"BadSpriteKey",
     R"({"objects": [{"name": "A", "components": [{"type": "Piece", "fields": {"image": {"emoji": "x", "half": "left"}}}]}]})",
     "", "A", "Piece.image.half", "expected \"upper\" or \"lower\""},
    {"ArrayOfWrongLength",
     R"({"objects": [{"name": "A", "components": [{"type": "Board", "fields": {"pictures": [{"sprites": ["emoji:a"]}]}}]}]})",
     "", "A", "Board.pictures[0].sprites", "expected a list of 2 values"},
    {"DanglingReference",
     R"({"objects": [{"name": "A", "components": [{"type": "Board", "fields": {"first": "@A/missing"}}]}]})", "", "A",
     "Board.first", "reference \"@A/missing\": dangling"},
    {"DanglingRelativeReference",
     R"({"objects": [{"name": "A", "components": [{"type": "Board", "fields": {"self": "@../../up"}}]}]})", "", "A",
     "Board.self", "dangling"},
    {"ReferenceWithoutTheComponent",
     R"({"objects": [{"name": "A", "components": [{"type": "Board", "fields": {"caption": "@A"}}]}]})", "", "A",
     "Board.caption", "object has no Label component"},
    {"ReferenceNamingAnotherType",
     R"({"objects": [{"name": "A", "components": [{"type": "Board", "fields": {"caption": "@A:Board"}}]}]})", "", "A",
     "Board.caption", "Board is not a Label"},
    {"ReferenceNamingAnUnknownType",
     R"({"objects": [{"name": "A", "components": [{"type": "Board", "fields": {"first": "@A:Tile"}}]}]})", "", "A",
     "Board.first", "unknown component type \"Tile\""},
    {"ReferenceWithoutAt",
     R"({"objects": [{"name": "A", "components": [{"type": "Board", "fields": {"first": "A"}}]}]})", "", "A",
     "Board.first", "not a reference"},
    {"NameWithSlash", R"({"objects": [{"name": "a/b"}]})", "", "", "objects[0].name", "an object name"},
    {"MissingInclude", R"({"include": ["scenes/nothing_here"]})", "", "", "include[0]",
     "bad include \"scenes/nothing_here\": no such scene file"},
    {"IncludeLeavingTheAssets", R"({"include": ["../secret"]})", "", "", "include[0]", "bad include \"../secret\""},
    {"IncludeCycle", R"({"include": ["scenes/errors/cycle_a"]})", "scenes/errors/cycle_b.json", "", "include[0]",
     "include cycle inline.json -> scenes/errors/cycle_a.json -> scenes/errors/cycle_b.json -> "
     "scenes/errors/cycle_a.json"},
    {"SyntaxErrorInIncludedFile", R"({"objects": [{"name": "L", "include": ["scenes/errors/broken"]}]})",
     "scenes/errors/broken.json", "", "", "JSON syntax error", 3, 18},
    {"SyntaxError", "{\n  \"objects\": [\n    {\"name\": 1,, }\n  ]\n}", "", "", "", "JSON syntax error", 3, 16},
    {"NotAScene", "[1, 2]", "", "", "", "expected a scene"},
    {"ObjectsNotAList", R"({"objects": 5})", "", "", "objects", "expected a list of objects, got number 5"},
    {"FieldsNotAnObject", R"({"objects": [{"name": "A", "components": [{"type": "Piece", "fields": []}]}]})", "", "A",
     "Piece", "expected an object of field values"},
    {"NestedTooDeep", kDeepNesting.c_str(), "", "", "", "nested deeper than 256 levels", 1, 10 + 256},
    {"EmojiTooLong", kLongEmoji.c_str(), "", "A", "Piece.image", "an emoji sprite is a single emoji"},
};

// Joins the loader fixture with the table, so each row runs with a fresh registry, loader and log.
class SceneErrorTest : public SceneLoaderTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(SceneErrorTest, ReportsTheMistakeWhereItIsAndRefusesTheScene) {
  const ErrorCase& c = GetParam();
  World world;
  auto loaded = loader.parse(c.text, "inline.json", &world);
  EXPECT_TRUE(loaded.objects.empty());
  // Exactly one error is required, so a mistake that set off a second report would fail here. The
  // assertion also guards the indexing below.
  ASSERT_EQ(loaded.errors.size(), 1u) << loaded.errors.size()
                                      << " errors, first: " << (loaded.errors.empty() ? "" : loaded.errors[0].text());
  const SceneError& e = loaded.errors[0];
  // An empty file in the row stands for the inline text; the include cases name the file that
  // holds the mistake instead.
  EXPECT_EQ(e.file, *c.file ? c.file : "inline.json");
  EXPECT_EQ(e.objectPath, c.objectPath);
  EXPECT_EQ(e.field, c.field);
  EXPECT_NE(e.message.find(c.message), std::string::npos) << e.message;
  EXPECT_EQ(e.line, c.line);
  EXPECT_EQ(e.column, c.column);
  EXPECT_TRUE(capture.contains(e.text()));
  EXPECT_TRUE(capture.contains("scene inline.json refused: 1 error"));
  // The world was passed for looking up references; parsing adds nothing to it.
  EXPECT_EQ(world.rootCount(), 0u);
}

// Takes the test name from the row. GoogleTest wants these names unique and made of letters,
// digits and underscores, so a new row needs such a name.
INSTANTIATE_TEST_SUITE_P(Cases, SceneErrorTest, ::testing::ValuesIn(kErrorCases),
                         [](const auto& each) { return std::string(each.param.name); });

// Loading goes on past a mistake to gather the rest, yet the scene is refused as a whole: no roots
// are returned and the world keeps just the object it had.
TEST_F(SceneLoaderTest, CollectsEveryErrorInFileOrderAndAddsNothing) {
  World world;
  world.create("Existing");
  auto added = loader.loadInto(world, "scenes/errors/four_mistakes");
  ASSERT_EQ(added.errors.size(), 4u);
  EXPECT_TRUE(added.roots.empty());
  EXPECT_EQ(world.rootCount(), 1u);
  // Shows the full form of an error: file, object path, field and message, joined by colons.
  EXPECT_EQ(added.errors[0].text(),
            "scenes/errors/four_mistakes.json: Root/child: Piece.row: expected a whole number, got bool true");
  EXPECT_EQ(added.errors[1].field, "Piece.colum");
  EXPECT_EQ(added.errors[2].objectPath, "Root/child");
  EXPECT_EQ(added.errors[2].field, "components[1]");
  EXPECT_EQ(added.errors[3].field, "Board.first");
  EXPECT_TRUE(capture.contains("scene scenes/errors/four_mistakes.json refused: 4 errors"));
}

// --- with the scene files read ahead ---

namespace fs = std::filesystem;

// Prints an object and, one indent deeper, its children, so that two loads can be compared as
// text. A difference in a property that is not printed here goes unnoticed by the comparisons
// below.
std::string describe(const SceneObject& o, const std::string& indent = "") {
  std::ostringstream out;
  out << indent << o.name() << (o.activeFlag() ? "" : " (inactive)") << " at " << o.localPosition().x << ","
      << o.localPosition().y << "," << o.localPosition().z << " turned " << o.localRotation() << " scaled "
      << o.localScale().x << "\n";
  for (std::size_t i = 0; i < o.componentCount(); ++i) {
    const Component& c = o.component(i);
    out << indent << "  " << typeid(c).name() << (c.enabled() ? "" : " (disabled)");
    // References are printed as paths because two loads build separate objects, whose addresses
    // would differ even when the scenes are alike.
    if (auto* p = dynamic_cast<const Piece*>(&c))
      out << " row " << p->row << " highlight " << (p->highlight ? p->highlight->path() : "none");
    if (auto* l = dynamic_cast<const Label*>(&c)) out << " text " << l->text;
    if (auto* b = dynamic_cast<const Board*>(&c))
      out << " first " << (b->first ? b->first->object().path() : "none") << " shown " << b->shown;
    out << "\n";
  }
  o.forEachChild([&](const SceneObject& child) { out << describe(child, indent + "  "); });
  return out.str();
}

// The whole outcome of a load: the objects as built, or every error.
std::string describe(const SceneLoader::Detached& loaded) {
  std::string out;
  for (auto& o : loaded.objects) out += describe(*o);
  for (const SceneError& e : loaded.errors) out += "error " + e.text() + "\n";
  return out;
}

// A copy of the test scenes that a test may change under the read-ahead.
class SceneReadAheadLoadTest : public SceneLoaderTest {
 protected:
  // Works on a copy in a temporary folder, so rewriting or deleting scenes leaves the shared test
  // data alone. The added files bring a syntax error, a missing file and too deep nesting in
  // through includes.
  SceneReadAheadLoadTest() {
    fs::copy(fs::path(GLYPH_TEST_DATA_DIR) / "scenes", dir / "scenes", fs::copy_options::recursive);
    write("scenes/errors/includes_broken", R"({"objects": [{"name": "L", "include": ["scenes/errors/broken"]}]})");
    write("scenes/errors/includes_missing", R"({"include": ["scenes/levels/level_a", "scenes/nothing_here"]})");
    write("scenes/errors/includes_deep", R"({"objects": [{"name": "L", "include": ["scenes/errors/deep"]}]})");
    write("scenes/errors/deep", kDeepNesting);
  }

  // Takes a path without its extension, as the loader does, and creates no folders: the target
  // folder has to be among the copied ones.
  void write(const std::string& path, const std::string& text) const {
    std::ofstream(dir / (path + ".json"), std::ios::binary) << text;
  }

  // Rewrites path with text of the same length, keeping its time: on disk
  // it looks as it did when read ahead.
  void rewriteUnseen(const std::string& path, const std::string& text) const {
    const fs::path file = dir / (path + ".json");
    const auto time = fs::last_write_time(file);
    // A different length would give the change away. A failed assertion leaves this helper only,
    // and the calling test goes on.
    ASSERT_EQ(fs::file_size(file), text.size());
    write(path, text);
    // Writing sets a new time, so the old one is put back last.
    fs::last_write_time(file, time);
  }

  // Starts reading the scene's files ahead and hands the result to copy. The local pointer ends
  // with this function, so the returned reference relies on copy still holding the read-ahead; do
  // not use it after replacing that.
  SceneReadAhead& readAhead(std::string_view scene, unsigned workers = 2) {
    auto ahead = std::make_shared<SceneReadAhead>(dir.path(), scene, workers);
    copy.useSceneReadAhead(ahead);
    return *ahead;
  }

  // Loads the game scene afresh and answers the row of its level_a tile, or -1 if the scene is
  // refused. Object 1 is Levels, the second root of the file.
  int tileRow() {
    auto loaded = copyLoader.load("scenes/game");
    if (!loaded.ok()) return -1;
    return loaded.objects.at(1)->find("level_a/tile")->get<Piece>()->row;
  }

  // Declared first and so destroyed last, after the resources and loader that work on the folder.
  eng::testing::TempDir dir;
  Resources copy{dir.path(), log};
  SceneLoader copyLoader{copy, registry};
};

// How far the read-ahead is when the load begins: finished, possibly still under way, or created
// with no workers at all.
enum class Ahead { Done, JustStarted, NoWorker };

class SceneReadAheadSameOutcome : public SceneReadAheadLoadTest,
                                  public ::testing::WithParamInterface<std::tuple<const char*, Ahead>> {};

TEST_P(SceneReadAheadSameOutcome, BuildsAndRefusesExactlyAsReadingTheFilesItself) {
  const auto [scene, ahead] = GetParam();
  // Taken before any read-ahead is installed, so this is the outcome of plain reading. It must not
  // be empty, which would make the comparisons below meaningless; even a missing scene has to
  // yield an error line.
  const std::string direct = describe(copyLoader.load(scene));
  ASSERT_FALSE(direct.empty());

  SceneReadAhead& files = readAhead(scene, ahead == Ahead::NoWorker ? 0 : 2);
  if (ahead == Ahead::Done) files.waitUntilRead();
  EXPECT_EQ(describe(copyLoader.load(scene)), direct);
  // Taken as it was built: a second load reads the files itself, alike.
  EXPECT_EQ(describe(copyLoader.load(scene)), direct);
}

// Nine scenes in three states give 27 tests, covering sound scenes as well as refused ones, where
// the errors have to agree too.
INSTANTIATE_TEST_SUITE_P(
    Scenes, SceneReadAheadSameOutcome,
    ::testing::Combine(::testing::Values("scenes/game", "scenes/board", "scenes/templates/field",
                                         "scenes/errors/four_mistakes", "scenes/errors/cycle_a",
                                         "scenes/errors/includes_broken", "scenes/errors/includes_missing",
                                         "scenes/errors/includes_deep", "scenes/no_such_scene"),
                       ::testing::Values(Ahead::Done, Ahead::JustStarted, Ahead::NoWorker)),
    [](const auto& each) {
      // Slashes are not allowed in test names, so the file name alone is used:
      // scenes/errors/cycle_a with Done becomes cycle_a_Done. Two scenes with the same file name
      // would clash.
      std::string name = fs::path(std::get<0>(each.param)).filename().string();
      const Ahead a = std::get<1>(each.param);
      return name + (a == Ahead::Done ? "_Done" : a == Ahead::JustStarted ? "_JustStarted" : "_NoWorker");
    });

TEST_F(SceneReadAheadLoadTest, AFileThatLooksUnchangedIsBuiltAsReadAhead) {
  readAhead("scenes/game").waitUntilRead();
  // The old and new fragments differ in one digit, which keeps the file's length. The old one must
  // occur in the level file exactly as spaced here, or replace() throws.
  const std::string level = R"("fields": {"row": 4,)";
  const std::string changed = R"("fields": {"row": 7,)";
  std::ifstream in(dir / "scenes/levels/level_a.json");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  text.replace(text.find(level), level.size(), changed);
  rewriteUnseen("scenes/levels/level_a", text);

  EXPECT_EQ(tileRow(), 4);  // the read-ahead's document, not the file's new text
  // Without the read-ahead the same file gives 7, which proves that the rewrite did reach the
  // disk.
  copy.useSceneReadAhead(nullptr);
  EXPECT_EQ(tileRow(), 7);
}

TEST_F(SceneReadAheadLoadTest, AFileChangedSinceItWasReadAheadIsReadAgain) {
  readAhead("scenes/game").waitUntilRead();
  // Unlike rewriteUnseen, this does not put the old time back, so the file can be seen to have
  // changed. The 12 occurs in the new text alone.
  write(
      "scenes/levels/level_a",
      R"({"objects": [{"name": "level_a", "children": [{"name": "tile", "components": [{"type": "Piece", "fields": {"row": 12}}]}]}]})");
  EXPECT_EQ(tileRow(), 12);
}

TEST_F(SceneReadAheadLoadTest, AFileGoneSinceItWasReadAheadIsMissingAsWithoutIt) {
  // Waiting first makes sure that the file was read before it is removed; otherwise the workers
  // might have found it missing themselves.
  readAhead("scenes/game").waitUntilRead();
  fs::remove(dir / "scenes/levels/level_b.json");
  const std::string ahead = describe(copyLoader.load("scenes/game"));
  copy.useSceneReadAhead(nullptr);
  // The second load runs with the read-ahead taken away, so both descriptions, errors included,
  // must match.
  EXPECT_EQ(ahead, describe(copyLoader.load("scenes/game")));
  EXPECT_NE(ahead.find("bad include \"scenes/levels/level_b\": no such scene file"), std::string::npos) << ahead;
}

TEST_F(SceneReadAheadLoadTest, AReadAheadOfOtherAssetsIsNotUsed) {
  // Reads the same scene name under another root. The original level has row 4 and the copy gets
  // 9, so the answer shows which folder was used.
  auto elsewhere = std::make_shared<SceneReadAhead>(GLYPH_TEST_DATA_DIR, "scenes/game", 2);
  elsewhere->waitUntilRead();
  copy.useSceneReadAhead(elsewhere);
  write(
      "scenes/levels/level_a",
      R"({"objects": [{"name": "level_a", "children": [{"name": "tile", "components": [{"type": "Piece", "fields": {"row": 9}}]}]}]})");
  EXPECT_EQ(tileRow(), 9);
}

}  // namespace
}  // namespace eng
