// Registers the store-review prompt's component under the name scene files use.
#pragma once

namespace eng {

class ComponentRegistry;

void registerReviewComponents(ComponentRegistry& registry);

}  // namespace eng
