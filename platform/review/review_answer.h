// The player's answer to the store-review prompt, with the values the game
// stores and reports for it.
#pragma once

namespace eng {

enum class ReviewAnswer { Refuse = 0, Postpone = 1, Feedback = 2, Rate = 3 };

const char* reviewAnswerName(ReviewAnswer answer);

}  // namespace eng
