/*
 * Joins the parts of a load error into one line, leaving out those not set.
 */
#include "platform/resources/scene_error.h"

namespace eng {

std::string SceneError::text() const {
  std::string out = file;
  if (line > 0) out += ":" + std::to_string(line) + ":" + std::to_string(column);
  if (!objectPath.empty()) out += ": " + objectPath;
  if (!field.empty()) out += ": " + field;
  return out + ": " + message;
}

}  // namespace eng
