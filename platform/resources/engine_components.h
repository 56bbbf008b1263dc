// Registers the engine's own component types under the names scene files use.
#pragma once

#include "platform/resources/component_registry.h"

namespace eng {

void registerEngineComponents(ComponentRegistry& registry);

}  // namespace eng
