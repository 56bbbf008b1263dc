// Painting order of the world's drawables and what is left out.
#include "platform/render/draw_list.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/gfx/line_strip.h"
#include "platform/gfx/particle_burst.h"
#include "platform/gfx/sprite_view.h"
#include "platform/scene/world.h"

namespace eng {
namespace {

// Gives each test a world of its own. Tests add drawables through sprite() or by hand, then
// compare names(), the names of the owning objects in painting order, with the expected list.
class DrawListTest : public ::testing::Test {
 protected:
  SpriteView& sprite(const std::string& name, int order, float z, SceneObject* parent = nullptr) {
    SceneObject& obj = world.create(name, parent);
    obj.setLocalPosition({0, 0, z});
    auto& s = obj.add<SpriteView>();
    // A picture has to be set, since a sprite without one is left out of the list.
    s.sprite.texture = "emoji:🍎";
    s.order = order;
    return s;
  }

  std::vector<std::string> names() {
    collectDrawItems(world, items);
    std::vector<std::string> out;
    for (const DrawItem& item : items) {
      // The pointer that is set tells the kind of item. With neither a sprite nor a line,
      // particles is used without a check.
      const Component* c = item.sprite ? static_cast<const Component*>(item.sprite)
                           : item.line ? static_cast<const Component*>(item.line)
                                       : static_cast<const Component*>(item.particles);
      out.push_back(c->object().name());
    }
    return out;
  }

  World world;
  std::vector<DrawItem> items;
};

TEST_F(DrawListTest, OrderThenFarToNearThenSceneOrder) {
  sprite("front order", 2, 0);
  sprite("far", 0, 5);
  sprite("near", 0, -1);
  SceneObject& group = world.create("group");
  sprite("first child", 0, 0, &group);
  sprite("second child", 0, 0, &group);
  sprite("behind", -3, -9);
  // Order wins over depth: "behind" has the smallest z but order -3, so it comes first. Within
  // order 0, z falls from 5 through 0 to -1, and the two children at equal z keep the order they
  // were created in.
  EXPECT_EQ(names(), (std::vector<std::string>{"behind", "far", "first child", "second child", "near", "front order"}));
}

TEST_F(DrawListTest, LinesAndParticlesTakeTheirPlaceAmongSprites) {
  sprite("tile", 1, 0);
  SceneObject& lineObj = world.create("line");
  auto& line = lineObj.add<LineStrip>();
  // Two points are needed here, as a line with one point is not drawn.
  line.points = {{0, 0, 0}, {1, 1, 0}};
  line.order = 0;
  SceneObject& burstObj = world.create("burst");
  auto& burst = burstObj.add<ParticleBurst>();
  burst.order = 2;
  burst.play();
  burst.simulate(0.01f);
  EXPECT_EQ(names(), (std::vector<std::string>{"line", "tile", "burst"}));
}

TEST_F(DrawListTest, LeavesOutWhatIsNotVisible) {
  sprite("shown", 0, 0);
  sprite("disabled", 0, 0).setEnabled(false);
  sprite("no picture", 0, 0).sprite = {};
  SceneObject& hidden = world.create("hidden parent");
  // The child below stays active and enabled itself; only its parent keeps it out.
  hidden.setActive(false);
  sprite("under hidden", 0, 0, &hidden);
  sprite("destroyed", 0, 0).object().destroy();
  SceneObject& lineObj = world.create("one-point line");
  lineObj.add<LineStrip>().points = {{0, 0, 0}};
  world.create("idle burst").add<ParticleBurst>();
  EXPECT_EQ(names(), (std::vector<std::string>{"shown"}));
}

}  // namespace
}  // namespace eng
