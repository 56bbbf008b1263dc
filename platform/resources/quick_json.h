// A quick reader for the common case of JSON text: a well-formed file, as
// every shipped scene is. It builds the very document the library's parser
// would, several times faster, and gives up at the first thing it is not
// sure of (any error, a number too large for its kind, a broken surrogate
// pair...): the caller then parses the text with the library, which reports
// the place and the reason as usual.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "platform/resources/scene_value.h"

namespace eng {

// The document, or nullopt when the library's parser must decide. Nesting
// deeper than kDeepestJsonNesting is left to it as well.
std::optional<nlohmann::json> readJsonQuickly(std::string_view text);
std::optional<SceneDocument> readSceneDocumentQuickly(std::string_view text);

}  // namespace eng
