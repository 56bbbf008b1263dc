// The words of a line of a pointer or key script, and its numbers: the two
// script formats share one line syntax.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace eng {

// One line of a script with its words, comments ("#" to the end) left out.
struct ScriptLine {
  int number = 0;  // from 1
  std::vector<std::string_view> words;
};

// Every line of the text, blank ones included, in order. The words point
// into the text.
std::vector<ScriptLine> scriptLines(std::string_view text);
// Split at spaces, tabs and carriage returns; no empty words.
std::vector<std::string_view> scriptWords(std::string_view line);
// A whole word that is a finite decimal number, else nothing.
std::optional<double> scriptNumber(std::string_view word);

}  // namespace eng
