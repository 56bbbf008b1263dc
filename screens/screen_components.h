// Registers the screens' component types under the names scene files use,
// with the fields their layouts set.
#pragma once

namespace eng {
class ComponentRegistry;
}

namespace glyph {

void registerScreenComponents(eng::ComponentRegistry& registry);

}  // namespace glyph
