// What each kind of level needs of its authored content, checked on the
// scene as loaded: the fields it opens, the pictures it deals, the templates
// and named children it looks up. Each problem is one line that names what is
// missing; the caller prefixes the level.
#pragma once

#include <string>
#include <vector>

namespace eng {
class SceneObject;
}

namespace glyph {

class Level;

// The problems of one level; fields is the game's fields node (null when the
// scene has none). An empty answer is a level that can be played.
std::vector<std::string> levelContentProblems(const Level& level, const eng::SceneObject* fields);

}  // namespace glyph
