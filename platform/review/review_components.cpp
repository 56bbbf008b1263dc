/*
 * Ties the prompt's two authored timings to the names that scene data uses to set them.
 */
#include "platform/review/review_components.h"

#include "platform/resources/component_registry.h"
#include "platform/review/review_prompt.h"

namespace eng {

void registerReviewComponents(ComponentRegistry& registry) {
  registry.component<ReviewPrompt>("ReviewPrompt")
      .field("openDelay", &ReviewPrompt::openDelay)
      .field("popSeconds", &ReviewPrompt::popSeconds);
}

}  // namespace eng
