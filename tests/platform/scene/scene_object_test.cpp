/*
 * Checks the scene tree: lookups, transforms, the life cycle of components, template copies and
 * removal. Probe writes its life-cycle calls into a journal that the tests compare. Destroying an
 * object only marks it; it keeps its place among its siblings until flushDestroyed(), which a
 * frame calls after update(). Tests with a journal declare it before the world, so it's still
 * there when the world goes.
 */
#include "platform/scene/scene_object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/world.h"

namespace eng {
namespace {

// Records its life-cycle calls into a shared journal.
class Probe : public ComponentOf<Probe> {
 public:
  explicit Probe(std::vector<std::string>* journal, std::string tag = "p") : journal_(journal), tag_(std::move(tag)) {}
  SceneObject* peer = nullptr;  // a reference that template copies remap
  int counter = 0;

  // Swaps a pointer into the template for its counterpart in the copy; one to an object outside
  // the template stays as it is.
  void remapReferences(const CloneMap& map) override { peer = map.map(peer); }

 protected:
  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void onDisable() override { note("disable"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void onDestroy() override { note("destroy"); }

 private:
  void note(const char* what) {
    // A null journal is allowed and records nothing, as the template tests need.
    if (journal_) journal_->push_back(tag_ + ":" + what);
  }
  std::vector<std::string>* journal_;
  std::string tag_;
};

struct Frame {
  World& world;
  // Flushing after the update puts onDestroy at the end of the frame in which an object was
  // destroyed.
  void operator()() {
    world.update();
    world.flushDestroyed();
  }
};

TEST(SceneObject, FindsChildrenByNameAndPath) {
  World world;
  SceneObject& bg = world.create("bg");
  SceneObject& music = bg.createChild("music");
  SceneObject& on = music.createChild("toggle_on");
  // A path given to an object starts below it, while one given to the world starts with the root's
  // own name.
  EXPECT_EQ(bg.find("music/toggle_on"), &on);
  EXPECT_EQ(world.find("bg/music/toggle_on"), &on);
  EXPECT_EQ(bg.find("music/missing"), nullptr);
  EXPECT_EQ(on.path(), "bg/music/toggle_on");
}

TEST(SceneObject, WorldTransformComposesThroughParents) {
  World world;
  SceneObject& parent = world.create("parent");
  parent.setLocalPosition({1, 2, 5});
  parent.setLocalScale({2, 2, 1});
  parent.setLocalRotation(90);
  SceneObject& child = parent.createChild("child");
  child.setLocalPosition({1, 0, 1});
  // The child's (1, 0) is scaled to (2, 0), turned by 90 degrees to (0, 2) and moved by (1, 2),
  // which gives (1, 4). Depth is 5 + 1 = 6.
  const Vec3 p = child.worldPosition();
  EXPECT_NEAR(p.x, 1, 1e-5);
  EXPECT_NEAR(p.y, 4, 1e-5);
  EXPECT_FLOAT_EQ(p.z, 6);
  // Setting a world position runs the same steps backwards: (3, 2) less (1, 2) is (2, 0), turned
  // back (0, -2), unscaled (0, -1).
  child.setWorldPosition({3, 2, 0});
  EXPECT_NEAR(child.worldPosition().x, 3, 1e-5);
  EXPECT_NEAR(child.worldPosition().y, 2, 1e-5);
  EXPECT_FLOAT_EQ(child.worldPosition().z, 0);
  EXPECT_FLOAT_EQ(child.worldRotation(), 90);
}

TEST(SceneObject, LifeCycleRunsInOrder) {
  std::vector<std::string> journal;
  World world;
  Frame frame{world};
  SceneObject& obj = world.create("o");
  obj.add<Probe>(&journal);
  frame();
  obj.setActive(false);
  frame();
  // Activating and destroying without a frame between gives enable and disable at once, with no
  // update; destroy follows in the flush.
  obj.setActive(true);
  obj.destroy();
  frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"p:awake", "p:enable", "p:start", "p:update", "p:disable", "p:enable",
                                               "p:disable", "p:destroy"}));
}

TEST(SceneObject, InactiveObjectsAwakeOnlyWhenActivated) {
  std::vector<std::string> journal;
  World world;
  SceneObject& parent = world.create("parent");
  parent.setActive(false);
  // Added under an inactive parent, the probe doesn't even awake; its first calls come when the
  // parent is switched on.
  parent.createChild("child").add<Probe>(&journal);
  EXPECT_TRUE(journal.empty());
  parent.setActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"p:awake", "p:enable"}));
}

TEST(SceneObject, DestroyWhileIteratingIsDeferredAndInert) {
  World world;
  SceneObject& parent = world.create("parent");
  for (int i = 0; i < 4; ++i) parent.createChild("c" + std::to_string(i));
  Weak<SceneObject> second = parent.child(1).weak();
  // The children are only marked, so the list being walked doesn't change and still counts four.
  // Weak pointers and lookups treat them as gone at once.
  parent.forEachChild([](SceneObject& c) { c.destroy(); });
  EXPECT_EQ(parent.childCount(), 4u);
  EXPECT_FALSE(second);
  EXPECT_FALSE(parent.child(0).activeInTree());
  EXPECT_EQ(parent.findChild("c2"), nullptr);
  world.flushDestroyed();
  EXPECT_EQ(parent.childCount(), 0u);
}

TEST(SceneObject, TemplateCopiesPointIntoTheCopy) {
  SceneObject tmpl("tile");
  SceneObject& highlight = tmpl.createChild("highlight");
  auto& probe = tmpl.add<Probe>(nullptr);
  probe.peer = &highlight;
  SceneObject outside("outside");
  auto& other = highlight.add<Probe>(nullptr);
  // This peer lies outside the template, so both copies must keep pointing at the same object.
  other.peer = &outside;

  World world;
  SceneObject& a = world.adopt(tmpl.instantiate());
  SceneObject& b = world.adopt(tmpl.instantiate());
  // Changing one copy must not show in the other, whose counter stays 0.
  a.get<Probe>()->counter = 7;
  EXPECT_EQ(a.get<Probe>()->peer, a.findChild("highlight"));
  EXPECT_EQ(b.get<Probe>()->peer, b.findChild("highlight"));
  EXPECT_EQ(a.findChild("highlight")->get<Probe>()->peer, &outside);
  EXPECT_EQ(b.get<Probe>()->counter, 0);
}

TEST(SceneObject, FindsComponentsInChildrenAndParents) {
  World world;
  SceneObject& root = world.create("root");
  SceneObject& mid = root.createChild("mid");
  SceneObject& leaf = mid.createChild("leaf");
  auto& p = mid.add<Probe>(nullptr);
  EXPECT_EQ(root.getInChildren<Probe>(), &p);
  EXPECT_EQ(leaf.getInParent<Probe>(), &p);
  mid.setActive(false);
  EXPECT_EQ(root.getInChildren<Probe>(), nullptr);
  // Passing true includes inactive objects, which the search otherwise skips.
  EXPECT_EQ(root.getInChildren<Probe>(true), &p);
}

TEST(World, ObjectsDestroyedFromOnDestroyStillSayGoodbye) {
  std::vector<std::string> journal;
  World world;
  SceneObject& victim = world.create("victim");
  victim.add<Probe>(&journal, "victim");

  class Taker : public ComponentOf<Taker> {
   public:
    SceneObject* other = nullptr;
    // Runs in the middle of a flush and marks another root, which was created earlier. That same
    // flush must still call its onDestroy and remove it, since no second one follows.
    void onDestroy() override { other->destroy(); }
  };
  SceneObject& taker = world.create("taker");
  taker.add<Taker>().other = &victim;
  taker.destroy();
  world.flushDestroyed();
  EXPECT_EQ(journal.back(), "victim:destroy");
  EXPECT_EQ(world.rootCount(), 0u);
}

TEST(World, UnloadKeepsPersistentRoots) {
  World world;
  SceneObject& kept = world.create("services");
  world.create("level");
  // Only the marked root survives the unload, and as the same object, not a copy.
  world.keepAcrossScenes(kept);
  world.unloadScene();
  world.flushDestroyed();
  ASSERT_EQ(world.rootCount(), 1u);
  EXPECT_EQ(world.find("services"), &kept);
}

TEST(World, ComponentsAddedDuringAFrameStartOnTheNext) {
  std::vector<std::string> journal;
  World world;
  Frame frame{world};
  SceneObject& obj = world.create("o");

  class Spawner : public ComponentOf<Spawner> {
   public:
    explicit Spawner(std::vector<std::string>* j) : j_(j) {}
    void update() override {
      // The probe is added while the world is updating: it awakes and is enabled at once, but
      // start and update wait for the next frame. The flag prevents a second probe then.
      if (!done_) object().add<Probe>(j_, "late");
      done_ = true;
    }

   private:
    std::vector<std::string>* j_;
    bool done_ = false;
  };
  obj.add<Spawner>(&journal);
  frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"late:awake", "late:enable"}));
  frame();
  EXPECT_EQ(journal.back(), "late:update");
}

}  // namespace
}  // namespace eng
