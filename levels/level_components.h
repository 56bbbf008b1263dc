// Registers every level type with the fields its scene files author.
#pragma once

namespace eng {
class ComponentRegistry;
}

namespace glyph {

void registerLevelComponents(eng::ComponentRegistry& registry);

}  // namespace glyph
