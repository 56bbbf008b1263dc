// Parsing JSON text with errors that name the line and column, so that a
// broken file can be fixed without counting bytes.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/resources/scene_value.h"

namespace eng {

struct JsonSyntaxError {
  int line = 0;    // from 1
  int column = 0;  // from 1, in bytes
  std::string message;
};

// The parsed document, or nullopt with the error filled in. Never throws.
// Scene documents keep their keys in the order written, so that errors are
// listed, and setters run, in file order.
std::optional<nlohmann::json> parseJson(std::string_view text, JsonSyntaxError& error);
std::optional<SceneDocument> parseSceneDocument(std::string_view text, JsonSyntaxError& error);

// A short form of a value for error messages: at most a few dozen characters.
std::string jsonSnippet(const SceneValue& value);

// "number", "string", "list"... as a reader of the file would call it.
std::string_view jsonKind(const SceneValue& value);

}  // namespace eng
