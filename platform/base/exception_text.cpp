/*
 * Rethrows the stored exception so that the catch clauses can tell its type and extract its
 * message.
 */
#include "platform/base/exception_text.h"

namespace eng {

std::string exceptionText(const std::exception_ptr& error) {
  if (!error) return "no exception";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an exception of unknown type";
  }
}

}  // namespace eng
