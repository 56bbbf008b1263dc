// Parsing JSON text with errors that name the line and column, so that a
// broken file can be fixed without counting bytes.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Scene files keep their keys in the order written, so that errors are
// listed, and setters run, in file order.
using SceneJson = nlohmann::ordered_json;

struct JsonSyntaxError {
  int line = 0;    // from 1
  int column = 0;  // from 1, in bytes
  std::string message;
};

// The parsed document, or nullopt with the error filled in. Never throws.
std::optional<nlohmann::json> parseJson(std::string_view text, JsonSyntaxError& error);
std::optional<SceneJson> parseSceneJson(std::string_view text, JsonSyntaxError& error);

// The members of an object, in file order: walked directly, without the
// library's iteration wrappers, where a scene is built.
inline const SceneJson::object_t& membersOf(const SceneJson& object) {
  return object.get_ref<const SceneJson::object_t&>();
}

// A short form of a value for error messages: at most a few dozen characters.
std::string jsonSnippet(const SceneJson& value);

// "number", "string", "list"... as a reader of the file would call it.
std::string_view jsonKind(const SceneJson& value);

}  // namespace eng
