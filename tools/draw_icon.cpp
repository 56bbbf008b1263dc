// Draws the game's launcher icon: a scene file of the game's own shapes and
// pictures, drawn by the game's renderer into a square of the given side and
// written as PNG. tools/icons.sh runs it for every size the desktop themes ask.
//
//   draw_icon app/desktop/icon.json 256 icon-256.png
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/render/offscreen_target.h"
#include "platform/render/png_file.h"
#include "platform/render/renderer.h"
#include "platform/render/sdl_session.h"
#include "platform/resources/scene_loader.h"
#include "platform/runtime/engine.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: draw_icon SCENE.json SIDE OUT.png\n");
    return 2;
  }
  const std::string scenePath = argv[1];
  const int side = std::atoi(argv[2]);
  if (side < 8 || side > 4096) {
    std::fprintf(stderr, "draw_icon: the side must be 8 to 4096 pixels, not '%s'\n", argv[2]);
    return 2;
  }
  std::ifstream file(scenePath, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "draw_icon: cannot read %s\n", scenePath.c_str());
    return 2;
  }
  std::ostringstream text;
  text << file.rdbuf();

  eng::EngineOptions options = eng::EngineOptions::quiet(GLYPH_ASSET_DIR, 1);
  options.logToStderr = true;
  options.screenWidth = side;
  options.screenHeight = side;
  eng::Engine engine(options);
  const eng::SceneLoader loader(engine.resources(), engine.registry());
  auto scene = loader.parse(text.str(), scenePath);
  if (!scene.ok()) {
    for (const eng::SceneError& e : scene.errors) std::fprintf(stderr, "%s\n", e.text().c_str());
    return 1;
  }
  for (auto& object : scene.objects) engine.world().adopt(std::move(object));

  auto session = eng::SdlSession::open(eng::SdlSession::Video::Off, engine.log());
  auto target = session ? eng::OffscreenTarget::create({side, side}, engine.log()) : nullptr;
  if (!target) return 1;
  engine.frame(0);
  eng::Renderer renderer(*target, {GLYPH_ASSET_DIR}, engine.log());
  renderer.draw(engine.world());
  const bool saved = eng::savePng(target->capture(), argv[3], engine.log());
  renderer.present();
  return saved ? 0 : 1;
}
