// Registers the game core's component types, records and enumerations under
// the names scene files use. Level types register themselves and take the
// base fields with `.inherits<Level>()`:
//
//   registry.component<HalfLevel>("HalfLevel").inherits<Level>().field("Group", &HalfLevel::Group);
#pragma once

namespace eng {
class ComponentRegistry;
}

namespace glyph {

void registerCoreComponents(eng::ComponentRegistry& registry);

}  // namespace glyph
