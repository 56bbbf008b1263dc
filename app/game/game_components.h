// Every component type of the game registered under the name scene files
// use: the core's, the screens', the levels' and the ad facade. The program
// calls this once per engine; a new level kind adds its registration to the
// levels' list (levels/level_components.cpp).
#pragma once

namespace eng {
class ComponentRegistry;
}

namespace glyph {

void registerGameComponents(eng::ComponentRegistry& registry);

}  // namespace glyph
