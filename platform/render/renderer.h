// Draws a world into a render target: the backdrop, the sprites, lines and
// particles in painting order as the main camera sees them, then the
// interface canvases on top. Owns the fonts and the texture cache, so it
// must go before the SDL session it was made in.
//
// Each frame is first described, drawing by drawing, and compared with the
// last (see FrameDamage): a frame in which nothing changed draws nothing
// and is not shown again; on a software target only the regions that
// changed are painted again, the rest of the frame staying as it was.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/base/log.h"
#include "platform/render/draw_list.h"
#include "platform/render/font_library.h"
#include "platform/render/frame_damage.h"
#include "platform/render/live_picture_drawer.h"
#include "platform/render/mesh.h"
#include "platform/render/render_target.h"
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
  // The decoded pictures kept between frames (see TextureCache).
  std::size_t pictureBudget = TextureCache::kDefaultBudget;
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
  // Shows the frame, unless it is the one shown already, and lets the
  // caches age by one frame.
  void present();
  // Whether the last draw changed anything in the frame; false when the
  // world looks exactly as on the frame before.
  bool lastFrameChanged() const { return changed_; }
  // Paints the next frame in full whatever it holds: for when what was on
  // the target is lost (a window shown again) or a picture's pixels changed
  // behind the cache's back (see TextureCache::pixelsChanged for the usual way).
  void repaintAll() { repaintAll_ = true; }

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

  // The first pass describes the frame's drawings to the damage; the second
  // paints those that reach into a damaged region, clipped to it.
  enum class Pass { Describe, Paint };

  static const Backdrop* backdropOf(const Camera* camera);
  void drawScene(const Camera* camera, const WorldView& view);
  void drawBackdrop(const Camera* camera, const WorldView& view);
  // The key of the drawing about to be described or painted.
  void keyStart(std::uint32_t kind);
  void keyAdd(float v);
  void keyAdd(int v) { key_.push_back(static_cast<std::uint32_t>(v)); }
  void keyAdd(std::uint32_t v) { key_.push_back(v); }
  void keyAdd(const SDL_Rect& r);
  void keyAdd(const CachedTexture& picture);
  // In the describing pass: adds the drawing keyed so far and answers true
  // (nothing is painted). In the painting pass: false.
  // An opaque drawing covers its bounds wholly with its own pixels.
  bool described(const SDL_Rect& bounds, bool wholeOnly, bool opaque = false);
  // Calls paint once for each damaged region the bounds reach into, with
  // the frame clipped to it (once, unclipped, when the frame is painted in full).
  template <class Paint>
  void paintClipped(const SDL_Rect& bounds, Paint&& paint);
  // An upright copy; on a software target a shape is painted in its tint
  // straight into the frame, stretched if need be, and a picture in a steady
  // tint goes through a pre-tinted, run-length coded copy of it.
  void copy(const CachedTexture& picture, const SDL_Rect& src, const SDL_Rect& dst, SDL_Color tint);
  // Where a sprite is and the picture it asks for; nothing when it is not seen.
  struct SpritePlace {
    PictureRequest request;
    Vec2 at;  // of its pivot, in pixels
    float width = 0, height = 0;
    bool flipX = false, flipY = false;  // a negative scale mirrors the picture about its pivot
  };
  static std::optional<SpritePlace> placeSprite(const SpriteView& sprite, const WorldView& view);
  std::optional<SpriteDraw> planSprite(const SpriteView& sprite, const SpritePlace& place);
  // The picture an interface image asks for; none when it draws none.
  static std::optional<PictureRequest> uiImageRequest(const UiElement& element);
  void drawPlanned(const SpriteDraw& sprite);
  void drawLine(const LineStrip& line, const WorldView& view);
  void drawParticles(const ParticleBurst& burst, const WorldView& view);
  void drawUi();
  void drawUiImage(const UiElement& element);
  void drawUiText(const UiElement& element);
  void drawUiLivePicture(const UiElement& element);
  // On a software frame straight into its pixels, which is many times
  // faster than SDL's own blended fills.
  void paintRect(const SDL_Rect& rect, SDL_Color color);
  void fillRoundedRect(const SDL_Rect& rect, int radius, SDL_Color color);
  void drawMesh(const Mesh& mesh, const CachedTexture* picture = nullptr);
  // A picture turned or mirrored, as SDL draws it.
  void drawTurned(const CachedTexture& picture, const SDL_Rect& src, const SDL_FRect& dst, double angle,
                  const SDL_FPoint* centre, int flip, SDL_Color tint);

  RenderTarget& target_;
  Log& log_;
  FontLibrary fonts_;
  TextureCache textures_;
  FrameStats stats_;
  bool warnedNoCamera_ = false;
  // Reused every frame.
  std::vector<DrawItem> items_;
  std::vector<std::optional<SpritePlace>> places_;
  std::vector<PictureRequest> requests_;
  std::vector<std::optional<SpriteDraw>> planned_;
  Pass pass_ = Pass::Paint;
  FrameDamage damage_;
  std::vector<SDL_Rect> regions_;  // to paint this frame
  bool clipless_ = true;           // painted in full
  std::size_t drawing_ = 0;        // the place in painting order of the drawing at hand
  std::size_t drawingsSeen_ = 0;
  std::vector<std::uint32_t> key_;
  bool changed_ = true;
  bool repaintAll_ = false;
  UiDrawList ui_;
  LivePictureDrawer live_;
  Mesh mesh_;
  std::vector<SDL_Vertex> sdlVertices_;
  std::vector<Vec2> points_;
};

}  // namespace eng
