#include "platform/resources/json_text.h"

#include <algorithm>

namespace eng {

std::optional<nlohmann::json> parseJson(std::string_view text, JsonSyntaxError& error) {
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& e) {
    // The byte offset counts from 1 and points at the offending character.
    const std::size_t end = std::min<std::size_t>(e.byte == 0 ? 0 : e.byte - 1, text.size());
    const std::string_view before = text.substr(0, end);
    error.line = 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lineStart = before.rfind('\n');
    error.column = static_cast<int>(lineStart == std::string_view::npos ? end + 1 : end - lineStart);
    // The library's text repeats the position; keep only its explanation.
    std::string what = e.what();
    const std::size_t cut = what.find(": ", what.find("column"));
    error.message = cut == std::string::npos ? what : what.substr(cut + 2);
    return std::nullopt;
  } catch (const nlohmann::json::exception& e) {
    error = {1, 1, e.what()};
    return std::nullopt;
  }
}

std::string jsonSnippet(const nlohmann::json& value) {
  std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  constexpr std::size_t kMax = 40;
  if (text.size() > kMax) {
    std::size_t cut = kMax - 3;
    // Never split a UTF-8 sequence (emoji are common in scene files).
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text = text.substr(0, cut) + "...";
  }
  return text;
}

std::string_view jsonKind(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "bool";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
      return "number";
    case nlohmann::json::value_t::string:
      return "string";
    case nlohmann::json::value_t::array:
      return "list";
    case nlohmann::json::value_t::object:
      return "object";
    default:
      return "value";
  }
}

}  // namespace eng
