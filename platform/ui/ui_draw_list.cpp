/*
 * Flattens the world's canvases into one back-to-front list. A walk from the roots queues the
 * outermost canvases; each queued tree is then appended to raw_ as one contiguous segment, and
 * canvases nested in it join the queue. Sorting the segments and copying them out in that order
 * gives ordered_.
 */
#include "platform/ui/ui_draw_list.h"

#include <algorithm>

#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_live_picture.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace eng {
namespace {

bool visibleSelf(const SceneObject& obj) { return obj.activeFlag() && !obj.destroyed(); }

}  // namespace

bool UiElement::takesHits() const {
  if (rect && !rect->catchesPointer()) return false;
  return (image && image->enabled()) || (text && text->enabled()) || (live && live->enabled());
}

void UiDrawList::rebuild(const World& world, Vec2 screenSizePx) {
  pending_.clear();
  segments_.clear();
  raw_.clear();
  for (std::size_t i = 0; i < world.rootCount(); ++i) findCanvases(world.root(i));

  // appendTree queues the canvases it meets, so the list grows while walked.
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    // Refers to the canvas itself, not the vector slot, because appendTree may grow pending_ and
    // move its storage.
    Canvas& canvas = *pending_[i];
    const std::size_t begin = raw_.size();
    appendTree(canvas.object(), canvas, canvas.frame(screenSizePx));
    segments_.push_back({&canvas, begin, raw_.size()});
  }
  // Stable, so equal sort orders keep the order found: orders 1, 0, 1 come out as second, first,
  // third.
  std::stable_sort(segments_.begin(), segments_.end(),
                   [](const Segment& a, const Segment& b) { return a.canvas->sortOrder() < b.canvas->sortOrder(); });

  ordered_.clear();
  for (const Segment& s : segments_)
    ordered_.insert(ordered_.end(), raw_.begin() + static_cast<std::ptrdiff_t>(s.begin),
                    raw_.begin() + static_cast<std::ptrdiff_t>(s.end));
}

void UiDrawList::findCanvases(SceneObject& obj) {
  if (!visibleSelf(obj)) return;
  if (Canvas* canvas = obj.get<Canvas>()) {
    // A disabled canvas hides its whole tree, nested canvases included, since the walk ends here
    // either way.
    if (canvas->enabled()) pending_.push_back(canvas);
    return;  // canvases further down are met by appendTree
  }
  obj.forEachChild([this](SceneObject& child) { findCanvases(child); });
}

void UiDrawList::appendTree(SceneObject& obj, Canvas& canvas, const UiFrame& parent) {
  const bool isRoot = &obj == &canvas.object();
  if (!isRoot) {
    if (Canvas* nested = obj.get<Canvas>()) {
      if (nested->enabled()) pending_.push_back(nested);
      return;
    }
  }
  UiRect* rect = obj.get<UiRect>();
  // The root takes the canvas frame even if it has a rect; an object without a rect adds no
  // element and passes its parent's frame on.
  const UiFrame frame = isRoot ? parent : rect ? rect->placeIn(parent) : parent;
  if (isRoot || rect)
    raw_.push_back({&obj, &canvas, rect, obj.get<UiImage>(), obj.get<UiText>(), frame, obj.get<UiLivePicture>()});
  obj.forEachChild([&](SceneObject& child) {
    if (visibleSelf(child)) appendTree(child, canvas, frame);
  });
}

}  // namespace eng
