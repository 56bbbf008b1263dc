#include "platform/resources/json_text.h"

#include <algorithm>

#include "platform/base/json_nesting.h"

namespace eng {

namespace {

// Line and column (from 1) of the character at a byte offset (from 0).
void placeAt(std::string_view text, std::size_t offset, JsonSyntaxError& error) {
  const std::size_t end = std::min(offset, text.size());
  const std::string_view before = text.substr(0, end);
  error.line = 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
  const std::size_t lineStart = before.rfind('\n');
  error.column = static_cast<int>(lineStart == std::string_view::npos ? end + 1 : end - lineStart);
}

template <class Json>
std::optional<Json> parseAs(std::string_view text, JsonSyntaxError& error) {
  // Refused before the document exists: walking it would overflow the stack.
  if (const std::optional<std::size_t> deep = findTooDeepNesting(text)) {
    placeAt(text, *deep, error);
    error.message = "lists and objects nested deeper than " + std::to_string(kDeepestJsonNesting) + " levels";
    return std::nullopt;
  }
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& e) {
    // The byte offset counts from 1 and points at the offending character.
    placeAt(text, e.byte == 0 ? 0 : e.byte - 1, error);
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

}  // namespace

std::optional<nlohmann::json> parseJson(std::string_view text, JsonSyntaxError& error) {
  return parseAs<nlohmann::json>(text, error);
}

std::optional<SceneJson> parseSceneJson(std::string_view text, JsonSyntaxError& error) {
  return parseAs<SceneJson>(text, error);
}

std::string jsonSnippet(const SceneJson& value) {
  std::string text = value.dump(-1, ' ', false, SceneJson::error_handler_t::replace);
  constexpr std::size_t kMax = 40;
  if (text.size() > kMax) {
    std::size_t cut = kMax - 3;
    // Never split a UTF-8 sequence (emoji are common in scene files).
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text = text.substr(0, cut) + "...";
  }
  return text;
}

std::string_view jsonKind(const SceneJson& value) {
  switch (value.type()) {
    case SceneJson::value_t::null:
      return "null";
    case SceneJson::value_t::boolean:
      return "bool";
    case SceneJson::value_t::number_integer:
    case SceneJson::value_t::number_unsigned:
    case SceneJson::value_t::number_float:
      return "number";
    case SceneJson::value_t::string:
      return "string";
    case SceneJson::value_t::array:
      return "list";
    case SceneJson::value_t::object:
      return "object";
    default:
      return "value";
  }
}

}  // namespace eng
