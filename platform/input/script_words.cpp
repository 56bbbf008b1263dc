/*
 * Cuts script text into numbered lines of words and reads numbers strictly, for both script
 * parsers. scriptLines drops a line's comment before scriptWords splits it. The words are views,
 * so the caller's text must outlive them.
 */
#include "platform/input/script_words.h"

#include <charconv>
#include <cmath>

namespace eng {

std::vector<std::string_view> scriptWords(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    // Blanks at the end of a line leave i equal to start, and no empty word is added.
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

std::vector<ScriptLine> scriptLines(std::string_view text) {
  std::vector<ScriptLine> lines;
  int number = 0;
  while (!text.empty()) {
    const std::size_t eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    lines.push_back({++number, scriptWords(line)});
  }
  return lines;
}

std::optional<double> scriptNumber(std::string_view word) {
  double value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // from_chars stops at the first character it cannot use, so "1.5s" fails the end check; "inf"
  // parses and fails isfinite.
  if (ec != std::errc{} || end != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace eng
