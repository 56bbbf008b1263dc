// Draws a world into a render target: the backdrop, the sprites, lines and
// particles in painting order as the main camera sees them, then the
// interface canvases on top. Owns the fonts and the texture cache, so it
// must go before the SDL session it was made in.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/base/log.h"
#include "platform/render/draw_list.h"
#include "platform/render/font_library.h"
#include "platform/render/live_picture_drawer.h"
#include "platform/render/mesh.h"
#include "platform/render/render_target.h"
#include "platform/render/still_layer.h"
#include "platform/render/texture_cache.h"
#include "platform/render/world_view.h"
#include "platform/ui/ui_draw_list.h"

namespace eng {

class World;
class Camera;
class Backdrop;

struct RendererSettings {
  // Image keys of sprites name files under this folder.
  std::filesystem::path assetDir;
  FontFiles fonts = FontFiles::systemDefaults();
  // Where pictures made from the fonts are kept for the next launch (see
  // TextureCache); none when empty.
  std::filesystem::path pictureCache = {};
};

struct FrameStats {
  int sprites = 0;
  int lines = 0;
  int triangles = 0;
  int uiElements = 0;
};

class Renderer {
 public:
  Renderer(RenderTarget& target, RendererSettings settings, Log& log);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // One whole frame, not yet shown. A world without a camera is drawn as a
  // default camera would see it (said once on the log).
  void draw(const World& world);
  // Shows the frame and lets the caches age by one frame.
  void present();

  RenderTarget& target() { return target_; }
  TextureCache& textures() { return textures_; }
  const FrameStats& lastFrame() const { return stats_; }

 private:
  // A sprite worked out, ready to draw.
  struct SpriteDraw {
    CachedTexture picture;
    SDL_Rect src{};
    SDL_FRect dst{};
    SDL_FPoint centre{};  // of turning, from the top left of dst
    double angle = 0;     // degrees clockwise on screen
    int flip = 0;
    SDL_Color tint{};
  };

  static const Backdrop* backdropOf(const Camera* camera);
  static DrawKey backdropKey(const Camera* camera, const Backdrop* backdrop, PixelSize size);
  static DrawKey keyOf(const std::optional<SpriteDraw>& plan);
  void drawBackdrop(const Camera* camera, const WorldView& view);
  // An upright copy; on a software target a shape is painted in its tint
  // straight into the frame, stretched if need be, and a picture in a steady
  // tint goes through a pre-tinted, run-length coded copy of it.
  void copy(const CachedTexture& picture, const SDL_Rect& src, const SDL_Rect& dst, SDL_Color tint);
  // Nothing when the sprite is not seen.
  std::optional<SpriteDraw> planSprite(const SpriteView& sprite, const WorldView& view);
  void drawPlanned(const SpriteDraw& sprite);
  void drawLine(const LineStrip& line, const WorldView& view);
  void drawParticles(const ParticleBurst& burst, const WorldView& view);
  void drawUi(const World& world);
  void drawUiImage(const UiElement& element);
  void drawUiText(const UiElement& element);
  void drawUiLivePicture(const UiElement& element);
  // On a software frame straight into its pixels, which is many times
  // faster than SDL's own blended fills.
  void paintRect(const SDL_Rect& rect, SDL_Color color);
  void fillRoundedRect(const SDL_Rect& rect, int radius, SDL_Color color);
  void drawMesh(const Mesh& mesh, SDL_Texture* texture = nullptr);

  RenderTarget& target_;
  Log& log_;
  FontLibrary fonts_;
  TextureCache textures_;
  FrameStats stats_;
  bool warnedNoCamera_ = false;
  // Reused every frame.
  std::vector<DrawItem> items_;
  std::vector<std::optional<SpriteDraw>> planned_;
  std::vector<DrawKey> keys_;
  StillLayer still_;
  UiDrawList ui_;
  LivePictureDrawer live_;
  Mesh mesh_;
  std::vector<SDL_Vertex> sdlVertices_;
  std::vector<Vec2> points_;
};

}  // namespace eng
