// The pool of link lines of a pair-linking board. A line with no points is
// free; a line with two shows one link between two tile places. Lines are
// found again by the places they join, so a link is undone by a tile's place.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/base/vec.h"
#include "platform/gfx/line_strip.h"
#include "platform/scene/weak.h"

namespace glyph {

using LinePool = std::vector<eng::Weak<eng::LineStrip>>;

namespace line_pool {

// Two places count as one when their squared distance is below 1e-10.
bool samePlace(eng::Vec3 a, eng::Vec3 b);

// The first free line in pool order, or null.
eng::LineStrip* firstFree(const LinePool& lines);
// Frees the first line that has a point at point, and only that one; false
// when no line has it.
bool freeLineAt(const LinePool& lines, eng::Vec3 point);
// The first line whose points include every one of points exactly, or null.
eng::LineStrip* lineThrough(const LinePool& lines, std::span<const eng::Vec3> points);

// "(1.9, -3.5, 0.0)": the three coordinates with one decimal each.
std::string describe(eng::Vec3 point);

}  // namespace line_pool
}  // namespace glyph
