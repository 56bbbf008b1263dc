// The words of a line of a pointer or key script, and its numbers: the two
// script formats share one line syntax.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace eng {

// Split at spaces, tabs and carriage returns; no empty words.
std::vector<std::string_view> scriptWords(std::string_view line);
// A whole word that is a finite decimal number, else nothing.
std::optional<double> scriptNumber(std::string_view word);

}  // namespace eng
