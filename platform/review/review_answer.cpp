/*
 * Turns an answer into a fixed lowercase word for the log; a value outside the four yields
 * "unknown".
 */
#include "platform/review/review_answer.h"

namespace eng {

const char* reviewAnswerName(ReviewAnswer answer) {
  switch (answer) {
    case ReviewAnswer::Refuse:
      return "refuse";
    case ReviewAnswer::Postpone:
      return "postpone";
    case ReviewAnswer::Feedback:
      return "feedback";
    case ReviewAnswer::Rate:
      return "rate";
  }
  return "unknown";
}

}  // namespace eng
