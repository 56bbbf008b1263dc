// Registers the ads' component types under the names scene files use: the
// ad facade, which the game scene places, and the cross-promotion panel.
#pragma once

namespace eng {
class ComponentRegistry;
}

namespace glyph {

void registerAdComponents(eng::ComponentRegistry& registry);

}  // namespace glyph
