// A small scene of the engine's own drawing, shown until the game's scenes
// take over: a calm backdrop, picture tiles with a linking line, a title
// and a progress panel. Dragging the pointer draws a line, so that mouse,
// touch and pointer scripts can be seen at work.
#pragma once

namespace eng {
class Engine;
}

namespace glyph {

void buildDemoScene(eng::Engine& engine);

}  // namespace glyph
