#include "platform/render/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/gfx/line_renderer.h"
#include "platform/gfx/particle_burst.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/input/camera.h"
#include "platform/render/backdrop.h"
#include "platform/render/polyline_mesh.h"
#include "platform/render/rounded_rect_mesh.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace eng {

namespace {

Uint8 toByte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

SDL_Color toSdl(Color c) { return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}; }

void setModulation(SDL_Texture* texture, SDL_Color c) {
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
}

// The source rectangle of a sprite's region in a texture; a placeholder is
// drawn whole.
SDL_Rect sourceRect(const UvRect& uv, const CachedTexture& tex) {
  if (tex.placeholder) return {0, 0, tex.width, tex.height};
  const float u0 = std::min(uv.u0, uv.u1), v0 = std::min(uv.v0, uv.v1);
  const float uSpan = std::fabs(uv.u1 - uv.u0), vSpan = std::fabs(uv.v1 - uv.v0);
  return {static_cast<int>(std::lround(u0 * static_cast<float>(tex.width))),
          static_cast<int>(std::lround(v0 * static_cast<float>(tex.height))),
          std::max(1, static_cast<int>(std::lround(uSpan * static_cast<float>(tex.width)))),
          std::max(1, static_cast<int>(std::lround(vSpan * static_cast<float>(tex.height))))};
}

TextAlign toTextAlign(TextAlignX a) {
  switch (a) {
    case TextAlignX::Left:
      return TextAlign::Left;
    case TextAlignX::Right:
      return TextAlign::Right;
    case TextAlignX::Center:
      return TextAlign::Center;
  }
  return TextAlign::Center;
}

// The view a scene without a camera gets: the reference camera at the origin.
constexpr float kDefaultHalfHeight = 5;

}  // namespace

Renderer::Renderer(RenderTarget& target, RendererSettings settings, Log& log)
    : target_(target),
      log_(log),
      fonts_(std::move(settings.fonts), log),
      textures_(target.sdlRenderer(), fonts_, std::move(settings.assetDir), log) {
  SDL_SetRenderDrawBlendMode(target_.sdlRenderer(), SDL_BLENDMODE_BLEND);
}

void Renderer::draw(const World& world) {
  stats_ = {};
  const PixelSize size = target_.pixelSize();
  const Camera* camera = Camera::findMain(world);
  if (!camera && !warnedNoCamera_) {
    warnedNoCamera_ = true;
    log_.warning("the scene has no camera; it is drawn as a default camera at the origin sees it");
  }
  const WorldView view = camera ? WorldView::of(*camera, size) : WorldView::centred({}, kDefaultHalfHeight, size);

  drawBackdrop(world, view);
  collectDrawItems(world, items_);
  for (const DrawItem& item : items_) {
    if (item.sprite) drawSprite(*item.sprite, view);
    if (item.line) drawLine(*item.line, view);
    if (item.particles) drawParticles(*item.particles, view);
  }
  drawUi(world);
}

void Renderer::present() {
  target_.present();
  textures_.endFrame();
}

void Renderer::drawBackdrop(const World& world, const WorldView& view) {
  SDL_Renderer* r = target_.sdlRenderer();
  const Camera* camera = Camera::findMain(world);
  const Color flat = camera ? camera->background : Color::black();
  const SDL_Color c = toSdl(flat);
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 255);
  SDL_RenderClear(r);
  const Backdrop* backdrop = camera ? camera->object().get<Backdrop>() : nullptr;
  if (!backdrop || !backdrop->enabled()) return;

  // Bands of flat colour, one per visible colour step: as smooth as a
  // per-pixel gradient and far cheaper for a software renderer.
  const SDL_Color top = toSdl(backdrop->top), bottom = toSdl(backdrop->bottom);
  const int steps = std::max({std::abs(top.r - bottom.r), std::abs(top.g - bottom.g), std::abs(top.b - bottom.b), 1});
  const int height = view.target.height;
  const int bands = std::clamp(steps, 1, std::max(1, height));
  for (int i = 0; i < bands; ++i) {
    const int y0 = height * i / bands, y1 = height * (i + 1) / bands;
    const float t = bands > 1 ? static_cast<float>(i) / static_cast<float>(bands - 1) : 0.0f;
    const SDL_Color band = toSdl(lerp(backdrop->top, backdrop->bottom, t));
    SDL_SetRenderDrawColor(r, band.r, band.g, band.b, 255);
    const SDL_Rect rect{0, y0, view.target.width, y1 - y0};
    SDL_RenderFillRect(r, &rect);
  }
}

void Renderer::drawSprite(const SpriteRenderer& renderer, const WorldView& view) {
  const Sprite& sprite = renderer.sprite;
  const SceneObject& obj = renderer.object();
  const Vec3 scale = obj.worldScale();
  const float w = std::fabs(sprite.size.x * scale.x) * view.pixelsPerUnit;
  const float h = std::fabs(sprite.size.y * scale.y) * view.pixelsPerUnit;
  if (w < 0.5f || h < 0.5f || renderer.color.a <= 0) return;

  const Vec2 at = view.toPixels(obj.worldPosition().xy());
  // Cull what lies wholly outside the target, whatever its rotation.
  const float reach = w + h;
  if (at.x + reach < 0 || at.y + reach < 0 || at.x - reach > static_cast<float>(view.target.width) ||
      at.y - reach > static_cast<float>(view.target.height))
    return;

  const UvRect& uv = sprite.region;
  const float uSpan = std::max(1e-3f, std::fabs(uv.u1 - uv.u0)), vSpan = std::max(1e-3f, std::fabs(uv.v1 - uv.v0));
  const int wantedPixels = static_cast<int>(std::ceil(std::max(w / uSpan, h / vSpan)));
  const CachedTexture& tex = textures_.sprite(sprite.texture, wantedPixels, renderer.silhouette);
  if (!tex.texture) return;

  const SDL_Rect src = sourceRect(uv, tex);

  // A negative scale mirrors the picture about its pivot.
  const bool flipX = scale.x * sprite.size.x < 0, flipY = scale.y * sprite.size.y < 0;
  const float pivotX = (flipX ? 1 - sprite.pivot.x : sprite.pivot.x) * w;
  const float pivotY = (flipY ? sprite.pivot.y : 1 - sprite.pivot.y) * h;  // from the top
  const SDL_FRect dst{at.x - pivotX, at.y - pivotY, w, h};
  const SDL_FPoint centre{pivotX, pivotY};
  const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  // Counter-clockwise in the world is counter-clockwise on screen; SDL turns clockwise.
  const double angle = -static_cast<double>(obj.worldRotation());

  setModulation(tex.texture, toSdl(renderer.color));
  SDL_Renderer* r = target_.sdlRenderer();
  if (std::fmod(std::fabs(angle), 360.0) < 1e-3 && flip == 0)
    SDL_RenderCopyF(r, tex.texture, &src, &dst);
  else
    SDL_RenderCopyExF(r, tex.texture, &src, &dst, angle, &centre, static_cast<SDL_RendererFlip>(flip));
  ++stats_.sprites;
}

void Renderer::drawLine(const LineRenderer& line, const WorldView& view) {
  points_.clear();
  for (const Vec3& p : line.points) points_.push_back(view.toPixels(p.xy()));
  mesh_.clear();
  appendPolyline(mesh_, points_, {line.width * view.pixelsPerUnit, line.startColor, line.endColor});
  drawMesh(mesh_);
  ++stats_.lines;
}

void Renderer::drawParticles(const ParticleBurst& burst, const WorldView& view) {
  SDL_Renderer* r = target_.sdlRenderer();
  for (const Particle& p : burst.particles()) {
    const float size = p.size * view.pixelsPerUnit;
    if (size < 0.5f || p.color.a <= 0) continue;
    const int wanted = static_cast<int>(std::ceil(size));
    const CachedTexture& tex =
        burst.sprite.empty() ? textures_.disc(wanted) : textures_.sprite(burst.sprite.texture, wanted);
    if (!tex.texture) continue;
    const Vec2 at = view.toPixels(p.position.xy());
    const SDL_Rect src =
        burst.sprite.empty() ? SDL_Rect{0, 0, tex.width, tex.height} : sourceRect(burst.sprite.region, tex);
    const SDL_FRect dst{at.x - size * 0.5f, at.y - size * 0.5f, size, size};
    setModulation(tex.texture, toSdl(p.color));
    SDL_RenderCopyF(r, tex.texture, &src, &dst);
  }
}

void Renderer::drawUi(const World& world) {
  const PixelSize size = target_.pixelSize();
  ui_.rebuild(world, {static_cast<float>(size.width), static_cast<float>(size.height)});
  for (const UiElement& element : ui_.elements()) {
    if (element.frame.collapsed()) continue;
    if (element.image && element.image->enabled()) drawUiImage(element);
    if (element.text && element.text->enabled()) drawUiText(element);
  }
}

void Renderer::drawUiImage(const UiElement& element) {
  const UiImage& image = *element.image;
  const SDL_Color color = toSdl(image.color());
  if (color.a == 0) return;
  const UiFrame& frame = element.frame;
  const Affine2& m = frame.toScreen;
  const float height = static_cast<float>(target_.pixelSize().height);
  const UiBounds screen = frame.screenBounds();
  const float radiusPx = image.cornerRadius() * frame.pixelsPerUnit();
  SDL_Renderer* r = target_.sdlRenderer();

  const CachedTexture* tex = nullptr;
  if (!image.fillsWithColor()) {
    const Sprite& sprite = image.sprite();
    const int wanted = static_cast<int>(std::ceil(std::max(screen.width(), screen.height())));
    tex = &textures_.sprite(sprite.texture, wanted);
    if (!tex->texture) return;
  }

  // Plain rectangles take the fast paths; rounded or turned ones are meshes.
  const bool upright = m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0;
  if (upright && radiusPx < 0.5f) {
    const SDL_FRect dst{screen.min.x, height - screen.max.y, screen.width(), screen.height()};
    if (!tex) {
      SDL_SetRenderDrawColor(r, color.r, color.g, color.b, color.a);
      SDL_RenderFillRectF(r, &dst);
    } else {
      const SDL_Rect src = sourceRect(image.sprite().region, *tex);
      setModulation(tex->texture, color);
      SDL_RenderCopyF(r, tex->texture, &src, &dst);
    }
    ++stats_.uiElements;
    return;
  }

  // Built in the rect's own space (y up), so its v runs from the bottom.
  const UiBounds& local = frame.local;
  const UvRect uv = tex && !tex->placeholder ? image.sprite().region : UvRect{};
  mesh_.clear();
  appendRoundedRect(mesh_, {local.min.x, local.min.y, local.width(), local.height()},
                    {image.cornerRadius(), image.color(), {uv.u0, uv.v1}, {uv.u1, uv.v0}});
  for (MeshVertex& v : mesh_.vertices) {
    const Vec2 p = m.apply(v.position);
    v.position = {p.x, height - p.y};
  }
  if (tex) setModulation(tex->texture, {255, 255, 255, 255});
  drawMesh(mesh_, tex ? tex->texture : nullptr);
  ++stats_.uiElements;
}

void Renderer::drawUiText(const UiElement& element) {
  const UiText& text = *element.text;
  if (text.text().empty()) return;
  const UiFrame& frame = element.frame;
  const float ppu = frame.pixelsPerUnit();
  const float linePx = text.fontSize() * ppu;
  if (linePx < 1 || text.color().a <= 0) return;

  const int pointSize = fonts_.pointSizeForLineHeight(static_cast<int>(std::lround(linePx)), text.bold());
  const SDL_Color color = toSdl(text.color());
  const TextKey key{text.text(), pointSize, {color.r, color.g, color.b, 255}, text.bold(), toTextAlign(text.alignX())};
  const CachedTexture& tex = textures_.text(key);
  if (!tex.texture) return;

  // The texture is made at a whole point size; it is stretched to the exact
  // line height so that scaling labels grow smoothly.
  const float lineOfTexture = static_cast<float>(fonts_.lineHeight(pointSize, text.bold()));
  float w = static_cast<float>(tex.width), h = static_cast<float>(tex.height);
  if (tex.placeholder) {
    // No font: a bar about as large as the text would be.
    w = linePx * 0.55f * static_cast<float>(text.text().size());
    h = linePx;
  } else if (lineOfTexture > 0) {
    w *= linePx / lineOfTexture;
    h *= linePx / lineOfTexture;
  }

  // Place the text block in the rect's own space, then map its centre.
  const UiBounds& local = frame.local;
  const float lw = w / ppu, lh = h / ppu;
  float x0 = local.center().x - lw * 0.5f;
  if (text.alignX() == TextAlignX::Left) x0 = local.min.x;
  if (text.alignX() == TextAlignX::Right) x0 = local.max.x - lw;
  float y0 = local.center().y - lh * 0.5f;
  if (text.alignY() == TextAlignY::Top) y0 = local.max.y - lh;
  if (text.alignY() == TextAlignY::Bottom) y0 = local.min.y;
  const Vec2 centre = frame.toScreen.apply({x0 + lw * 0.5f, y0 + lh * 0.5f});
  const float height = static_cast<float>(target_.pixelSize().height);
  const SDL_FRect dst{centre.x - w * 0.5f, height - centre.y - h * 0.5f, w, h};

  setModulation(tex.texture, tex.placeholder ? SDL_Color{200, 200, 205, color.a} : SDL_Color{255, 255, 255, color.a});
  const SDL_Rect src{0, 0, tex.width, tex.height};
  const Affine2& m = frame.toScreen;
  SDL_Renderer* r = target_.sdlRenderer();
  if (m.b == 0 && m.c == 0) {
    SDL_RenderCopyF(r, tex.texture, &src, &dst);
  } else {
    const double angle = -static_cast<double>(radToDeg(std::atan2(m.b, m.a)));
    SDL_RenderCopyExF(r, tex.texture, &src, &dst, angle, nullptr, SDL_FLIP_NONE);
  }
  ++stats_.uiElements;
}

void Renderer::drawMesh(const Mesh& mesh, SDL_Texture* texture) {
  if (mesh.empty()) return;
  std::vector<SDL_Vertex> vertices;
  vertices.reserve(mesh.vertices.size());
  for (const MeshVertex& v : mesh.vertices)
    vertices.push_back({{v.position.x, v.position.y}, toSdl(v.color), {v.uv.x, v.uv.y}});
  SDL_RenderGeometry(target_.sdlRenderer(), texture, vertices.data(), static_cast<int>(vertices.size()),
                     mesh.indices.data(), static_cast<int>(mesh.indices.size()));
  stats_.triangles += static_cast<int>(mesh.triangleCount());
}

}  // namespace eng
