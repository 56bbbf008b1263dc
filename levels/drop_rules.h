// The rules that decide where a dragged tile lands, on plain boxes and
// points so they can be checked without a scene.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "platform/base/vec.h"
#include "platform/shapes/bounds.h"

namespace glyph {

// The first target, in list order, whose box overlaps the held box; boxes
// that only touch overlap.
std::optional<std::size_t> firstOverlapping(const eng::Bounds& held, std::span<const eng::Bounds> targets);

// The candidate whose centre lies nearest to `centre` and no farther than
// `limit`; among equally near ones the later in the list.
std::optional<std::size_t> nearestWithin(eng::Vec2 centre, std::span<const eng::Vec2> candidates, float limit);

}  // namespace glyph
