// A world with one canvas on a small screen and helpers that build panels,
// shared by the UI tests.
#pragma once

#include <string>

#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/pointer_router.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"

namespace eng::uitest {

struct RectLayout {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 size{100, 100};
  Vec3 position;
};

class UiWorld {
 public:
  // 540 x 960 pixels at factor 0.5: the canvas is the reference 1080 x 1920
  // units, and one unit is half a pixel.
  static constexpr Vec2 kScreen{540, 960};

  UiWorld() : events(world, kScreen) {
    canvasObject = &world.create("Canvas");
    canvas = &canvasObject->add<Canvas>();
    canvas->setScaleFactor(0.5f);
  }

  SceneObject& rect(SceneObject& parent, std::string name, const RectLayout& layout) {
    SceneObject& obj = parent.createChild(std::move(name));
    auto& r = obj.add<UiRect>();
    r.setAnchors(layout.anchorMin, layout.anchorMax);
    r.setPivot(layout.pivot);
    r.setSize(layout.size);
    r.setAnchorOffset(layout.position);
    return obj;
  }
  // A rect with a plain-colour image, the usual panel.
  SceneObject& panel(SceneObject& parent, std::string name, const RectLayout& layout) {
    SceneObject& obj = rect(parent, std::move(name), layout);
    obj.add<UiImage>();
    return obj;
  }
  // A panel of size 100 x 100 units centred at (x, y) units.
  SceneObject& box(SceneObject& parent, std::string name, float x, float y) {
    return panel(parent, std::move(name), {{0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {x, y, 0}});
  }
  // Screen pixels of a point in the canvas's units.
  static Vec2 px(float x, float y) { return {x * 0.5f, y * 0.5f}; }

  World world;
  PointerRouter events;
  SceneObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace eng::uitest
