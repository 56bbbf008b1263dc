// What went wrong, in words, for a log line about work that threw.
#pragma once

#include <exception>
#include <string>

namespace eng {

std::string exceptionText(const std::exception_ptr& error);

}  // namespace eng
