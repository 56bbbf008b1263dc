/*
 * Follows singleton components through their life: found in the scene or created on demand,
 * awakened at once, started in the next frame, kept when the scene is unloaded, and not replaced
 * after destruction. Instance with a world may search and create, while Instance without one only
 * reports what is there. The test components write each life-cycle hook into a journal, so the
 * checks can see the order of the steps and that none ran twice. Trace output is read through a
 * log capture.
 */
#include "infra/singleton_component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/frame_world.h"

namespace glyph {
namespace {

// Each case uses its own N: the instance and its life-cycle flags belong to
// the type for the whole process.
template <int N>
class Single : public SingletonComponent<Single<N>> {
 public:
  explicit Single(std::vector<std::string>* journal = nullptr, bool trace = false) : journal_(journal) {
    // Set in the constructor so that tracing is already on when the component awakens. The base
    // class depends on N, so its member has to be reached through this->.
    this->PrintTrace = trace;
  }

 protected:
  void SingletonAwakened() override { note("awakened"); }
  void SingletonStarted() override { note("started"); }
  void SingletonDestroyed() override { note("destroyed"); }

 private:
  void note(const char* what) {
    // Without a journal the hooks do nothing, which lets Instance create the component with
    // default arguments.
    if (journal_) journal_->push_back(what);
  }
  std::vector<std::string>* journal_;
};

// A subclass with its own start step replaces the base one.
class OwnStart : public SingletonComponent<OwnStart> {
 public:
  int starts = 0;

 protected:
  // Does not call the base step, so neither SingletonStarted nor the started flag is reached.
  void start() override { ++starts; }
  void SingletonStarted() override { ADD_FAILURE() << "base start step ran"; }
};

TEST(SingletonComponent, InstanceCreatesOnePersistentObjectAndRunsEachStepOnce) {
  std::vector<std::string> journal;  // outlives the world, whose end destroys the instance
  testing::FrameWorld fw;
  EXPECT_EQ(Single<1>::Instance(), nullptr);
  eng::SceneObject& holder = fw.world.create("holder");
  holder.setActive(false);
  holder.add<Single<1>>(&journal);  // inactive: not found, not awake

  Single<1>* one = Single<1>::Instance(fw.world);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->object().name(), "__Single<1> (Singleton)");
  EXPECT_TRUE(fw.world.keptAcrossScenes(one->object()));
  EXPECT_TRUE(Single<1>::IsAwakened());
  // Creation awakens the component immediately, but starting waits for the first frame.
  EXPECT_FALSE(Single<1>::IsStarted());
  fw.frame();
  EXPECT_TRUE(Single<1>::IsStarted());
  EXPECT_EQ(Single<1>::Instance(fw.world), one);

  fw.world.unloadScene();
  fw.frame();
  EXPECT_EQ(Single<1>::Instance(), one);
}

TEST(SingletonComponent, InstanceTakesTheComponentAlreadyInTheScene) {
  testing::FrameWorld fw;
  eng::SceneObject& level = fw.world.create("level");
  // Placed on a child, so the search has to go below the root objects; the check for the generated
  // name then shows that no second object was made.
  Single<2>& placed = level.createChild("keeper").add<Single<2>>();
  EXPECT_EQ(Single<2>::Instance(fw.world), &placed);
  EXPECT_EQ(fw.world.find("__Single<2> (Singleton)"), nullptr);
}

TEST(SingletonComponent, DuplicateRemovesItselfAndTracesTypeAndObject) {
  std::vector<std::string> journal;
  testing::FrameWorld fw;
  eng::LogCapture capture(fw.log);
  Single<3>& first = fw.world.create("first").add<Single<3>>(&journal, true);
  eng::SceneObject& second = fw.world.create("second");
  second.add<Single<3>>(&journal, true);
  // The duplicate can no longer be looked up as soon as add returns, so the reference returned by
  // add must not be used. The component count is checked only after the frame.
  EXPECT_EQ(second.get<Single<3>>(), nullptr);
  fw.frame();
  EXPECT_EQ(second.componentCount(), 0u);
  EXPECT_EQ(Single<3>::Instance(), &first);
  // Both components share the journal, so a single pair of entries shows that the duplicate ran no
  // hook, not even "destroyed" on its removal.
  EXPECT_EQ(journal, (std::vector<std::string>{"awakened", "started"}));

  EXPECT_EQ(capture.count("[SINGLE<3>]"), 3u);  // awake, duplicate, start
  // The tag counted above is in upper case; this looks for the type name as written together with
  // the object's name, so that the message tells which object held the duplicate. The flag is
  // needed because the checks inside the loop would pass silently if no line matched.
  bool named = false;
  for (const eng::LogLine& line : capture.lines())
    if (line.text.find("second") != std::string::npos && line.text.find("Single<3>") != std::string::npos) {
      named = true;
      EXPECT_EQ(line.text.rfind("<b>[", 0), 0u);
      EXPECT_EQ(line.text.substr(line.text.size() - 5), " </b>");
    }
  EXPECT_TRUE(named);
}

TEST(SingletonComponent, NothingIsLoggedWithTraceOff) {
  testing::FrameWorld fw;
  eng::LogCapture capture(fw.log);
  fw.world.create("first").add<Single<4>>();
  // The duplicate is included because its removal is one of the traced steps and must be silent
  // here too.
  eng::SceneObject& second = fw.world.create("second");
  second.add<Single<4>>();
  fw.frame();
  EXPECT_EQ(second.componentCount(), 0u);
  EXPECT_TRUE(capture.lines().empty());
}

TEST(SingletonComponent, DestroyedInstanceIsNeverReplaced) {
  std::vector<std::string> journal;  // outlives the world, whose end destroys the instance
  testing::FrameWorld fw;
  eng::SceneObject& obj = fw.world.create("keeper");
  obj.add<Single<5>>(&journal);
  fw.frame();
  obj.destroy();
  fw.frame();
  EXPECT_TRUE(Single<5>::IsDestroyed());
  EXPECT_EQ(journal.back(), "destroyed");
  // Passing a world would normally create an instance, but destruction is final for the type.
  EXPECT_EQ(Single<5>::Instance(fw.world), nullptr);
  eng::SceneObject& late = fw.world.create("late");
  late.add<Single<5>>(&journal);
  // A component added later removes itself as a duplicate does, even though no instance is left,
  // and must not record a second "destroyed".
  EXPECT_EQ(late.get<Single<5>>(), nullptr);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "destroyed"), 1);
}

TEST(SingletonComponent, OwnStartStepReplacesTheBaseOne) {
  testing::FrameWorld fw;
  OwnStart* own = OwnStart::Instance(fw.world);
  // Two frames, so that a start step repeated in each frame would count 2.
  fw.frames(2);
  EXPECT_EQ(own->starts, 1);
  EXPECT_FALSE(OwnStart::IsStarted());
}

}  // namespace
}  // namespace glyph
