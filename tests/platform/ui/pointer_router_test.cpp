/*
 * Checks which interface elements lie under a point and how presses on them become button clicks.
 * Points are written in canvas units and turned into pixels by UiWorld::px, at half a pixel a
 * unit. The listing tests query elementsAt directly, while the button tests feed one PointerState
 * per frame to process() and count clicks through a listener.
 */
#include "platform/ui/pointer_router.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"
#include "tests/platform/ui/ui_fixture.h"

namespace eng {
namespace {

using uitest::RectLayout;
using uitest::UiWorld;

// The anchors span the whole parent and the size is added to that span, so a size of zero means an
// exact fit.
const RectLayout kFullScreen{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {}};

std::vector<std::string> names(const std::vector<SceneObject*>& hits) {
  std::vector<std::string> out;
  for (const SceneObject* o : hits) out.push_back(o->name());
  return out;
}

// Boxes are 100 units wide, so at 515 the ones centred on 500, 510, 515 and 520 are hit and "far",
// covering 850 to 950, is not. Within a canvas later siblings come first and children come before
// their parent.
TEST(PointerRouter, ListsEveryHitTopmostFirstAcrossCanvasesAndSiblings) {
  UiWorld ui;
  SceneObject& page = ui.panel(*ui.canvasObject, "page", kFullScreen);
  ui.box(page, "first", 500, 500);
  SceneObject& second = ui.box(page, "second", 520, 520);
  ui.box(second, "inner", 50, 50);  // centred on its parent's centre: (520, 520)
  SceneObject& far = ui.box(page, "far", 900, 900);

  // Sort order wins over scene order: "back" comes later in the scene but
  // draws below; a canvas nested deep in a tree draws by its own order.
  SceneObject& back = ui.world.create("back");
  back.add<Canvas>().setSortOrder(-1);
  ui.panel(back, "back panel", kFullScreen);
  SceneObject& top = ui.world.create("top");
  top.add<Canvas>().setSortOrder(1);
  top.get<Canvas>()->setScaleFactor(0.5f);
  ui.box(top, "top box", 510, 510);
  // Its parent "far" does not cover (515, 515), yet the box inside is hit there: a nested canvas
  // is laid out on the screen, not within the object that holds it.
  SceneObject& nested = far.createChild("nested canvas");
  nested.add<Canvas>().setSortOrder(2);
  nested.get<Canvas>()->setScaleFactor(0.5f);
  ui.box(nested, "nested box", 515, 515);

  EXPECT_EQ(names(ui.events.elementsAt(UiWorld::px(515, 515))),
            (std::vector<std::string>{"nested box", "top box", "inner", "second", "first", "page", "back panel"}));
  EXPECT_EQ(names(ui.events.elementsAt(UiWorld::px(900, 900))),
            (std::vector<std::string>{"far", "page", "back panel"}));
  EXPECT_TRUE(ui.events.isPointerOverUi(UiWorld::px(10, 10)));
}

struct IgnoreCase {
  const char* name;
  std::function<void(SceneObject& target)> change;
  // Expected names, topmost first.
  std::vector<std::string> hits;
};

// Child and target share the centre (300, 300), so the list shows whether a change removes the
// target alone or its contents too. Disabling the image or the catching spares the child;
// deactivating, scaling to zero or destroying takes it along. The floor is on a canvas of its own
// and so survives in each case. No flush follows destroy(), so a destroyed object has to drop out
// at once.
TEST(PointerRouter, IgnoresWhatIsInactiveHiddenOrNotATarget) {
  const IgnoreCase cases[] = {
      {"untouched", [](SceneObject&) {}, {"child", "target", "floor"}},
      {"inactive object", [](SceneObject& t) { t.setActive(false); }, {"floor"}},
      {"inactive parent", [](SceneObject& t) { t.parent()->setActive(false); }, {"floor"}},
      {"not catching the pointer",
       [](SceneObject& t) { t.get<UiRect>()->setCatchesPointer(false); },
       {"child", "floor"}},
      {"image disabled", [](SceneObject& t) { t.get<UiImage>()->setEnabled(false); }, {"child", "floor"}},
      {"scaled to zero",
       [](SceneObject& t) {
         t.setLocalScale({0, 0, 1});
       },
       {"floor"}},
      {"destroyed", [](SceneObject& t) { t.destroy(); }, {"floor"}},
      {"canvas disabled", [](SceneObject& t) { t.getInParent<Canvas>()->setEnabled(false); }, {"floor"}},
  };
  for (const IgnoreCase& c : cases) {
    SCOPED_TRACE(c.name);
    UiWorld ui;
    // A bare layout rect takes no hits itself (it is never listed) but its
    // contents do.
    SceneObject& container = ui.rect(*ui.canvasObject, "container", kFullScreen);
    SceneObject& target = ui.box(container, "target", 300, 300);
    ui.box(target, "child", 50, 50);
    SceneObject& under = ui.world.create("under");
    under.add<Canvas>().setSortOrder(-1);
    ui.panel(under, "floor", kFullScreen);
    c.change(target);
    EXPECT_EQ(names(ui.events.elementsAt(UiWorld::px(300, 300))), c.hits);
  }
}

// A button at (300, 300) units and an unrelated panel at (700, 700).
class ButtonTest : public ::testing::Test {
 protected:
  ButtonTest() {
    SceneObject& obj = ui.box(*ui.canvasObject, "button", 300, 300);
    button = &obj.add<UiButton>();
    button->addListener([this] { ++clicks; });
    ui.box(*ui.canvasObject, "elsewhere", 700, 700);
  }

  enum class Phase { Press, Hold, Release, Tap };
  struct Step {
    Phase phase;
    Vec2 units;
  };
  // Each step is one frame. A Press sets pressed and held, a Hold only held, a Release only
  // released, and a Tap sets the three together, as when the finger goes down and up between two
  // frames.
  void run(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      PointerState p;
      p.position = UiWorld::px(s.units.x, s.units.y);
      p.pressed = s.phase == Phase::Press || s.phase == Phase::Tap;
      p.held = s.phase != Phase::Release;
      p.released = s.phase == Phase::Release || s.phase == Phase::Tap;
      ui.events.process(p);
    }
  }

  UiWorld ui;
  UiButton* button = nullptr;
  int clicks = 0;
};

// What counts is where the pointer goes down and where it comes up, not the way between: leaving
// the button and coming back still clicks. The gestures share one router, so each must end with no
// pressed button or it would leak into the next.
TEST_F(ButtonTest, ClicksOnlyWhenReleasedOverTheButtonItWasPressedOn) {
  const Vec2 on{300, 300}, off{700, 700}, empty{900, 100};
  struct Gesture {
    const char* name;
    std::vector<Step> steps;
    int clicks;
  };
  const Gesture gestures[] = {
      {"press and release on it", {{Phase::Press, on}, {Phase::Hold, on}, {Phase::Release, on}}, 1},
      {"released elsewhere", {{Phase::Press, on}, {Phase::Hold, off}, {Phase::Release, off}}, 0},
      {"released over nothing", {{Phase::Press, on}, {Phase::Release, empty}}, 0},
      {"pressed elsewhere, released on it", {{Phase::Press, off}, {Phase::Hold, on}, {Phase::Release, on}}, 0},
      {"dragged off and back", {{Phase::Press, on}, {Phase::Hold, off}, {Phase::Hold, on}, {Phase::Release, on}}, 1},
      {"down and up in one frame", {{Phase::Tap, on}}, 1},
  };
  for (const Gesture& g : gestures) {
    SCOPED_TRACE(g.name);
    clicks = 0;
    run(g.steps);
    EXPECT_EQ(clicks, g.clicks);
    EXPECT_EQ(ui.events.pressedButton(), nullptr);
  }
}

// The label fills the button and lies above it, so the press lands on the label and has to find
// the button among its parents. The cover is a later sibling, not a child, so the press stops
// there and the count stays at 1.
TEST_F(ButtonTest, ALabelPressesItsButtonAndAPanelOnTopBlocksIt) {
  SceneObject& label = ui.rect(button->object(), "label", kFullScreen);
  label.add<UiText>().setText("NEXT");
  run({{Phase::Tap, {300, 300}}});
  EXPECT_EQ(clicks, 1);

  button->setInteractable(false);
  run({{Phase::Tap, {300, 300}}});
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(ui.events.isPointerOverUi());  // still blocks the board
  button->setInteractable(true);

  ui.box(*ui.canvasObject, "cover", 300, 300);
  run({{Phase::Tap, {300, 300}}});
  EXPECT_EQ(clicks, 1);
}

// A level asks on every frame, with thousands of objects in the world: the
// world is walked once a frame, not per question, and a page a click opens
// counts at once.
TEST_F(ButtonTest, TheWorldIsWalkedOncePerFrameAndAgainAfterAClick) {
  SceneObject& board = ui.world.create("board");
  for (int i = 0; i < 20000; ++i) board.createChild("tile");
  SceneObject& page = ui.box(*ui.canvasObject, "page", 500, 500);
  page.setActive(false);
  button->addListener([&] { page.setActive(true); });

  run({{Phase::Hold, {900, 100}}});
  const long before = ui.events.listBuilds();
  // The page is inactive, so the answer is false throughout. One build is allowed for the thousand
  // questions, since the list may be made at the first of them.
  for (int i = 0; i < 1000; ++i) EXPECT_FALSE(ui.events.isPointerOverUi(UiWorld::px(500, 500)));
  EXPECT_LE(ui.events.listBuilds() - before, 1);

  // The listener shows the page during this click. The next question comes before another frame is
  // processed, so a list built before the click may not be used again.
  run({{Phase::Tap, {300, 300}}});
  EXPECT_TRUE(ui.events.isPointerOverUi(UiWorld::px(500, 500))) << "the page the click opened";
  page.setActive(false);
  run({{Phase::Hold, {900, 100}}});
  EXPECT_FALSE(ui.events.isPointerOverUi(UiWorld::px(500, 500))) << "closed before the next frame";
}

// At rest the button is 100 units or 50 pixels wide and covers x 250 to 350; at 0.8 it is 40
// pixels and covers 260 to 340. The point 348 is inside only the resting size. Testing hits
// against the shrunk one would make the button flicker at its edge and lose the release. The
// object's own scale stays at one, so the shrinking is kept apart from it.
TEST_F(ButtonTest, ShrinksWhileHeldOverIt) {
  button->setPressedScale(0.8f);
  auto width = [&] { return button->object().get<UiRect>()->screenFrame(UiWorld::kScreen).screenBounds().width(); };
  run({{Phase::Press, {300, 300}}});
  EXPECT_NEAR(width(), 40, 1e-3);
  run({{Phase::Hold, {700, 700}}});
  EXPECT_NEAR(width(), 50, 1e-3);
  // An edge point of the button at rest still counts while it is shrunk.
  run({{Phase::Hold, {348, 300}}});
  EXPECT_NEAR(width(), 40, 1e-3);
  run({{Phase::Release, {348, 300}}});
  EXPECT_NEAR(width(), 50, 1e-3);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button->object().localScale(), Vec3::one());
}

// The listener that clears the list runs second, between the counter from the constructor and the
// one adding to later. The third must still run in that click, so later is 1 and the list is empty
// only for the next click. A listener added afterwards works as usual: 1 + 10 = 11.
TEST_F(ButtonTest, RemoveAllListenersDropsEveryHandler) {
  int later = 0;
  button->addListener([this] { button->removeAllListeners(); });
  button->addListener([&later] { ++later; });
  button->click();  // the handlers of a running click all run
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(later, 1);
  EXPECT_EQ(button->listenerCount(), 0u);
  button->click();
  EXPECT_EQ(clicks, 1);

  button->addListener([&later] { later += 10; });
  run({{Phase::Tap, {300, 300}}});
  EXPECT_EQ(later, 11);
}

}  // namespace
}  // namespace eng
