/*
 * Draws a world's sprites, lines, particles and interface by going through the same drawing code
 * up to twice a frame. The first pass paints nothing: each drawing fills the shared key_ with
 * words that tell what it looks like and hands them, with its bounds, to damage_ through
 * described(). If damage_ reports changed regions, a second pass paints them through
 * paintClipped(). Drawings are matched between the passes by their position in the sequence, so
 * both must make the same drawings in the same order. present() comes after draw(), because it
 * shows the frame only when draw() found a change.
 */
#include "platform/render/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

#include "platform/gfx/line_strip.h"
#include "platform/gfx/particle_burst.h"
#include "platform/gfx/sprite_view.h"
#include "platform/input/camera.h"
#include "platform/render/backdrop.h"
#include "platform/render/polyline_mesh.h"
#include "platform/render/rounded_rect_mesh.h"
#include "platform/render/shape_fill.h"
#include "platform/render/software_raster.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_live_picture.h"
#include "platform/ui/ui_text.h"

namespace eng {

namespace {

// The view a scene without a camera gets: the reference camera at the origin.
constexpr float kDefaultHalfHeight = 5;
// Lines are cut into pieces this long (pixels) for the software rasteriser.
constexpr float kLinePiece = 32;
// Text within this fraction of its line height is not stretched.
constexpr float kTextStretchTolerance = 0.06f;

// Rounds to the nearest step after clamping, so 0.5 becomes 128 and a colour brighter than 1 stays
// at 255 instead of wrapping round.
Uint8 toByte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

SDL_Color toSdl(Color c) { return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}; }

// Red lands in the top byte and alpha in the lowest, so opaque red is 0xff0000ff. The word serves
// both as part of a drawing's key and as the tint given to blitSource().
std::uint32_t packed(SDL_Color c) {
  return (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8) | c.a;
}

// SDL keeps these values with the texture until they are set again, and one texture may be drawn
// with several tints in a frame, so they are set before each use.
void setModulation(SDL_Texture* texture, SDL_Color c) {
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
}

// The source rectangle of a sprite's region in a texture; a placeholder is
// drawn whole.
SDL_Rect sourceRect(const UvRect& uv, const CachedTexture& tex) {
  if (tex.placeholder) return {0, 0, tex.width, tex.height};
  // A region may run backwards (u0 above u1), so the lower edge and the absolute span are taken.
  // With u from 0.25 to 0.5 on a texture 256 pixels wide, the rectangle starts at 64 and is 64
  // wide. A span that rounds to nothing still gives one pixel.
  const float u0 = std::min(uv.u0, uv.u1), v0 = std::min(uv.v0, uv.v1);
  const float uSpan = std::fabs(uv.u1 - uv.u0), vSpan = std::fabs(uv.v1 - uv.v0);
  return {static_cast<int>(std::lround(u0 * static_cast<float>(tex.width))),
          static_cast<int>(std::lround(v0 * static_cast<float>(tex.height))),
          std::max(1, static_cast<int>(std::lround(uSpan * static_cast<float>(tex.width)))),
          std::max(1, static_cast<int>(std::lround(vSpan * static_cast<float>(tex.height))))};
}

// An upright copy placed on whole pixels; a picture made for this size (to
// within a pixel) is copied pixel for pixel, the fast and sharp case.
SDL_Rect wholePixels(const SDL_FRect& dst, const SDL_Rect& src) {
  // Position and size are rounded apart from each other. A 64 pixel picture wanted at 64.7 rounds
  // to 65, is within one pixel of its source and goes back to 64, which lets copy() take its
  // unscaled path.
  SDL_Rect d{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
             static_cast<int>(std::lround(dst.w)), static_cast<int>(std::lround(dst.h))};
  if (std::abs(d.w - src.w) <= 1) d.w = src.w;
  if (std::abs(d.h - src.h) <= 1) d.h = src.h;
  return d;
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

}  // namespace

// Members are built in the order the class declares them, not the order written here. Since
// textures_ is handed fonts_, the declaration of fonts_ has to come before that of textures_.
Renderer::Renderer(RenderTarget& target, RendererSettings settings, Log& log)
    : target_(target),
      log_(log),
      fonts_(std::move(settings.fonts), log),
      textures_(target.sdlRenderer(), fonts_, std::move(settings.assetDir), log, target.softwareSurface() != nullptr,
                std::move(settings.pictureCache), settings.pictureBudget) {
  SDL_SetRenderDrawBlendMode(target_.sdlRenderer(), SDL_BLENDMODE_BLEND);
}

Renderer::~Renderer() = default;

void Renderer::draw(const World& world) {
  // The counts are per frame, so they start from nothing at each call.
  stats_ = {};
  const PixelSize size = target_.pixelSize();
  const Camera* camera = Camera::findMain(world);
  // The flag outlives the frame, so a scene that stays without a camera is reported once and not
  // at each draw.
  if (!camera && !warnedNoCamera_) {
    warnedNoCamera_ = true;
    log_.warning("the scene has no camera; it is drawn as a default camera at the origin sees it");
  }
  const WorldView view = camera ? WorldView::of(*camera, size) : WorldView::centred({}, kDefaultHalfHeight, size);
  collectDrawItems(world, items_);
  ui_.rebuild(world, {static_cast<float>(size.width), static_cast<float>(size.height)});
  // Every picture the frame will ask for is known now; those that have to
  // be made are made together, before the first is asked for.
  places_.clear();
  requests_.clear();
  // places_ gets an entry for each item, an empty one where there is no sprite or it cannot be
  // seen, so that places_[i] always belongs to items_[i]. planned_ is filled below by the same
  // rule, and drawScene() relies on it. requests_ holds only real requests and does not share the
  // index.
  for (const DrawItem& item : items_) {
    places_.push_back(item.sprite ? placeSprite(*item.sprite, view) : std::optional<SpritePlace>{});
    if (places_.back()) requests_.push_back(places_.back()->request);
  }
  for (const UiElement& element : ui_.elements())
    if (const std::optional<PictureRequest> request = uiImageRequest(element)) requests_.push_back(*request);
  // This has to come before planSprite(), which asks the cache for the very pictures prepared
  // here.
  textures_.prepare(requests_);
  planned_.clear();
  for (std::size_t i = 0; i < items_.size(); ++i)
    planned_.push_back(places_[i] ? planSprite(*items_[i].sprite, *places_[i]) : std::optional<SpriteDraw>{});
  // Pictures fed on demand take the frame of the moment now, before the
  // frame is described, so only what is drawn is ever decoded.
  for (const UiElement& element : ui_.elements())
    if (element.live && element.live->enabled()) element.live->refresh();

  // From here until the pass changes, described() returns true and the drawing functions stop
  // before they paint.
  pass_ = Pass::Describe;
  drawingsSeen_ = 0;
  damage_.begin(size);
  drawScene(camera, view);
  // The painting pass runs through the same counters again, so ten sprites would be reported as
  // twenty. The counts of the describing pass are kept and put back at the end.
  const FrameStats described = stats_;
  const std::span<const SDL_Rect> regions = damage_.finish(repaintAll_);
  // The request to repaint everything holds for one frame; left set, it would be passed to
  // finish() again at the next.
  repaintAll_ = false;
  changed_ = !regions.empty();
  if (changed_) {
    SDL_Surface* frame = target_.softwareSurface();
    regions_.assign(regions.begin(), regions.end());
    // Without a software surface there is nothing to clip region by region, so any change repaints
    // the whole frame. With one, clipping is dropped only when a single region is as large as the
    // frame.
    clipless_ = !frame || (regions_.size() == 1 && regions_[0].w == size.width && regions_[0].h == size.height);
    pass_ = Pass::Paint;
    // Numbering starts again at zero, so that a drawing's number in this pass is the one damage_
    // knows it by from the first.
    drawingsSeen_ = 0;
    // Painted whole when a single region covers the frame, unless an opaque
    // drawing hides what is under it.
    if (clipless_ && frame && damage_.firstShown(0) > 0) clipless_ = false;
    drawScene(camera, view);
    if (!clipless_) {
      // Anything SDL still holds in its queue belongs to the last region, so it is drawn before
      // the clip goes. Both clips are then lifted, or later drawing onto the frame would be cut to
      // that region.
      SDL_RenderFlush(target_.sdlRenderer());
      SDL_RenderSetClipRect(target_.sdlRenderer(), nullptr);
      SDL_SetClipRect(frame, nullptr);
    }
  }
  // With no change the second pass never ran and pass_ still says Describe. It is left at Paint in
  // either case.
  pass_ = Pass::Paint;
  stats_ = described;
}

// The order here is what lies on top of what: the backdrop first, then for each item its sprite,
// line and particles, and the interface over all of them. The function must not choose differently
// in the two passes, since a drawing left out of one would shift the number of each later drawing.
void Renderer::drawScene(const Camera* camera, const WorldView& view) {
  drawBackdrop(camera, view);
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const DrawItem& item = items_[i];
    if (planned_[i]) drawPlanned(*planned_[i]);
    if (item.line) drawLine(*item.line, view);
    if (item.particles) drawParticles(*item.particles, view);
  }
  drawUi();
}

// An unchanged frame is not shown again, but the caches are still told that it ended, so their
// count of frames keeps step with draw().
void Renderer::present() {
  if (changed_) target_.present();
  textures_.endFrame();
  live_.endFrame();
}

namespace {

// What a key says a drawing is.
enum KeyKind : std::uint32_t { kRectKey = 1, kClearKey, kCopyKey, kTurnedKey, kMeshKey, kLiveKey };

// Edges are half open: a rectangle covering x 0 to 10 and one starting at x 10 only touch, and do
// not overlap.
bool overlaps(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

// key_ is one buffer used by all drawings, so a key must be complete and passed to described()
// before the next is started. The kind goes first, which keeps a fill and a mesh apart even if the
// words after it agree.
void Renderer::keyStart(std::uint32_t kind) {
  key_.clear();
  key_.push_back(kind);
}

// The exact bits are stored, so the smallest movement makes a different key. It also means that 0
// and -0 count as different.
void Renderer::keyAdd(float v) { key_.push_back(std::bit_cast<std::uint32_t>(v)); }

void Renderer::keyAdd(const SDL_Rect& r) {
  key_.insert(key_.end(), {static_cast<std::uint32_t>(r.x), static_cast<std::uint32_t>(r.y),
                           static_cast<std::uint32_t>(r.w), static_cast<std::uint32_t>(r.h)});
}

// The revision goes in beside the id, so a picture whose content changes under the same id gives a
// new key and is painted again. Both are 64 bits wide and are split into a low and a high word.
void Renderer::keyAdd(const CachedTexture& picture) {
  const std::uint64_t revision = textures_.revision(picture);
  key_.insert(key_.end(), {static_cast<std::uint32_t>(picture.id), static_cast<std::uint32_t>(picture.id >> 32),
                           static_cast<std::uint32_t>(revision), static_cast<std::uint32_t>(revision >> 32)});
}

// Called once for each drawing in each pass, after its key is filled. In the describing pass it
// records the drawing and returns true, which tells the caller to stop. In the painting pass it
// returns false and leaves the drawing's number in drawing_, where paintClipped() needs it: the
// third drawing is number 2 both times.
bool Renderer::described(const SDL_Rect& bounds, bool wholeOnly, bool opaque) {
  // Both passes go through the same drawings in the same order.
  drawing_ = drawingsSeen_++;
  if (pass_ != Pass::Describe) return false;
  damage_.add(bounds, wholeOnly, key_, opaque);
  return true;
}

// Runs paint once for each changed region that the drawing touches, so with two such regions it
// runs twice. What is passed in must therefore give the same result each time and not use up or
// alter what it captured.
template <class Paint>
void Renderer::paintClipped(const SDL_Rect& bounds, Paint&& paint) {
  if (clipless_) {
    paint();
    return;
  }
  // The frame cannot be null from here on, because draw() sets clipless_ whenever the target has
  // no software surface.
  SDL_Renderer* r = target_.sdlRenderer();
  SDL_Surface* frame = target_.softwareSurface();
  for (std::size_t i = 0; i < regions_.size(); ++i) {
    const SDL_Rect& region = regions_[i];
    // Under an opaque drawing that covers the region nothing shows.
    if (!overlaps(region, bounds) || drawing_ < damage_.firstShown(i)) continue;
    // What SDL has queued is drawn under the clip it was queued with.
    SDL_RenderFlush(r);
    // Two clips are needed: the renderer's for what goes through SDL's queue, the surface's for
    // fills and blits made straight onto the frame.
    SDL_RenderSetClipRect(r, &region);
    SDL_SetClipRect(frame, &region);
    paint();
    // The queue is emptied before the next region changes the clip, or these commands would be
    // drawn under the wrong one.
    SDL_RenderFlush(r);
  }
}

// Picks one of three ways to paint. A picture that is a coverage shape is filled in the tint at
// any size. Otherwise, on a software surface and at unchanged size, a blit source made for this
// tint is copied. What remains goes through an SDL texture, so a 64 pixel picture drawn 70 wide
// without a shape ends there.
void Renderer::copy(const CachedTexture& picture, const SDL_Rect& src, const SDL_Rect& dst, SDL_Color tint) {
  SDL_Renderer* r = target_.sdlRenderer();
  SDL_Surface* frame = target_.softwareSurface();
  const CoverageShape* shape = frame ? textures_.shape(picture) : nullptr;
  SDL_Surface* source =
      frame && !shape && src.w == dst.w && src.h == dst.h ? textures_.blitSource(picture, packed(tint)) : nullptr;
  keyStart(kCopyKey);
  keyAdd(picture);
  keyAdd(src);
  keyAdd(dst);
  keyAdd(packed(tint));
  // SDL's scaled copies may reach a pixel past their rectangle.
  const bool bySdl = !shape && !source;
  // For SDL's copies the bounds grow by a pixel on each side: 20x20 at (10, 10) is described as
  // 22x22 at (9, 9). The other two ways keep to dst and may be repainted in part.
  if (described(bySdl ? SDL_Rect{dst.x - 1, dst.y - 1, dst.w + 2, dst.h + 2} : dst, bySdl)) return;
  paintClipped(dst, [&] {
    if (shape) {
      // Filling the shape bypasses SDL's queue, so drawings still waiting there are put on the
      // frame first; otherwise they would land on top of it.
      SDL_RenderFlush(r);
      if (src.w == dst.w && src.h == dst.h)
        fillShape(*frame, *shape, src, dst.x, dst.y, {tint.r, tint.g, tint.b, tint.a});
      else
        fillShapeScaled(*frame, *shape, src, dst, {tint.r, tint.g, tint.b, tint.a});
      return;
    }
    if (source) {
      // Straight onto the frame, after what the renderer has queued.
      SDL_RenderFlush(r);
      // SDL_BlitSurface writes the clipped rectangle back into its destination argument. Fresh
      // copies keep dst whole for the next region.
      SDL_Rect from = src, to = dst;
      SDL_BlitSurface(source, &from, frame, &to);
      return;
    }
    // The texture is asked for only when it is really needed for painting. If there is none the
    // drawing is skipped, but it already has its number, so the ones after it still match.
    SDL_Texture* texture = textures_.texture(picture);
    if (!texture) return;
    setModulation(texture, tint);
    SDL_RenderCopy(r, texture, &src, &dst);
  });
}

// The angle is in degrees, clockwise as SDL counts it, and centre is measured from the corner of
// dst; null means the middle. The drawing is described as one to be painted only whole.
void Renderer::drawTurned(const CachedTexture& picture, const SDL_Rect& src, const SDL_FRect& dst, double angle,
                          const SDL_FPoint* centre, int flip, SDL_Color tint) {
  keyStart(kTurnedKey);
  keyAdd(picture);
  keyAdd(src);
  for (const float v : {dst.x, dst.y, dst.w, dst.h, static_cast<float>(angle)}) keyAdd(v);
  // A value far outside the screen marks the missing centre, so its key differs from that of a
  // centre at (0, 0).
  keyAdd(centre ? centre->x : -1e9f);
  keyAdd(centre ? centre->y : -1e9f);
  keyAdd(flip);
  keyAdd(packed(tint));
  // Where the turned rectangle can reach, with a margin for SDL's rounding.
  const float cx = centre ? dst.x + centre->x : dst.x + dst.w * 0.5f;
  const float cy = centre ? dst.y + centre->y : dst.y + dst.h * 0.5f;
  const double rad = angle * 3.14159265358979323846 / 180.0;
  const float c = static_cast<float>(std::cos(rad)), sn = static_cast<float>(std::sin(rad));
  // The box starts at the turning point and grows to take in the four turned corners. A 100x20
  // rectangle at the origin turned by 90 degrees about its middle, (50, 10), reaches x 40 to 60
  // and y -40 to 60. With two pixels of margin the bounds are 24x104 at (38, -42).
  float x0 = cx, y0 = cy, x1 = cx, y1 = cy;
  for (const auto& [px, py] : {std::pair{dst.x, dst.y}, std::pair{dst.x + dst.w, dst.y},
                               std::pair{dst.x, dst.y + dst.h}, std::pair{dst.x + dst.w, dst.y + dst.h}}) {
    const float dx = px - cx, dy = py - cy;
    const float x = cx + dx * c - dy * sn, y = cy + dx * sn + dy * c;
    x0 = std::min(x0, x);
    x1 = std::max(x1, x);
    y0 = std::min(y0, y);
    y1 = std::max(y1, y);
  }
  const int bx0 = static_cast<int>(std::floor(x0)) - 2, by0 = static_cast<int>(std::floor(y0)) - 2;
  const SDL_Rect bounds{bx0, by0, static_cast<int>(std::ceil(x1)) + 2 - bx0, static_cast<int>(std::ceil(y1)) + 2 - by0};
  if (described(bounds, true)) return;
  SDL_Texture* texture = textures_.texture(picture);
  if (!texture) return;
  paintClipped(bounds, [&] {
    setModulation(texture, tint);
    SDL_RenderCopyExF(target_.sdlRenderer(), texture, &src, &dst, angle, centre, static_cast<SDL_RendererFlip>(flip));
  });
}

// Null when there is no camera, its object carries no backdrop or the backdrop is switched off;
// drawBackdrop() then clears to a flat colour.
const Backdrop* Renderer::backdropOf(const Camera* camera) {
  const Backdrop* backdrop = camera ? camera->object().get<Backdrop>() : nullptr;
  return backdrop && backdrop->enabled() ? backdrop : nullptr;
}

void Renderer::drawBackdrop(const Camera* camera, const WorldView& view) {
  SDL_Renderer* r = target_.sdlRenderer();
  const Backdrop* backdrop = backdropOf(camera);
  if (!backdrop) {
    const SDL_Color c = toSdl(camera ? camera->background : Color::black());
    const SDL_Rect all{0, 0, view.target.width, view.target.height};
    SDL_Surface* frame = target_.softwareSurface();
    keyStart(kClearKey);
    keyAdd(packed(c));
    // A clear sets every pixel, whatever its colour's opacity.
    if (described(all, !frame, true)) return;
    // A clear ignores the clip; a fill of the surface keeps to it.
    paintClipped(all, [&] {
      if (frame) {
        SDL_RenderFlush(r);
        SDL_FillRect(frame, nullptr, SDL_MapRGBA(frame->format, c.r, c.g, c.b, c.a));
        return;
      }
      SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
      SDL_RenderClear(r);
    });
    return;
  }

  // Bands of flat colour, one per visible colour step: as smooth as a
  // per-pixel gradient and far cheaper for a software renderer.
  const SDL_Color top = toSdl(backdrop->top), bottom = toSdl(backdrop->bottom);
  // The channel that changes most sets the number of bands. From (10, 20, 40) to (10, 30, 100) the
  // blue moves by 60, which gives 60 bands, or 40 on a target only 40 pixels high. The 1 keeps a
  // band when both colours are equal.
  const int steps = std::max({std::abs(top.r - bottom.r), std::abs(top.g - bottom.g), std::abs(top.b - bottom.b), 1});
  const int height = view.target.height;
  const int bands = std::clamp(steps, 1, std::max(1, height));
  for (int i = 0; i < bands; ++i) {
    // Each band ends at the row where the next begins, so rounding leaves neither gap nor overlap:
    // 100 rows in 3 bands are cut at 33 and 66.
    const int y0 = height * i / bands, y1 = height * (i + 1) / bands;
    // Dividing by one less than the count makes the last band exactly the bottom colour: three
    // bands take 0, 0.5 and 1. A single band would divide by zero, so it takes the top colour.
    const float t = bands > 1 ? static_cast<float>(i) / static_cast<float>(bands - 1) : 0.0f;
    const SDL_Color band = toSdl(lerp(backdrop->top, backdrop->bottom, t));
    // Opacity is forced to full, since the bands are the lowest layer and must replace what the
    // previous frame left there.
    paintRect({0, y0, view.target.width, y1 - y0}, {band.r, band.g, band.b, 255});
  }
}

// Works out where a sprite goes and which picture it needs, without touching the cache, so that
// draw() can gather all requests first. Empty when the sprite is under half a pixel in either
// direction, fully transparent or out of view.
std::optional<Renderer::SpritePlace> Renderer::placeSprite(const SpriteView& renderer, const WorldView& view) {
  const Sprite& sprite = renderer.sprite;
  const SceneObject& obj = renderer.object();
  const Vec3 scale = obj.worldScale();
  const float w = std::fabs(sprite.size.x * scale.x) * view.pixelsPerUnit;
  const float h = std::fabs(sprite.size.y * scale.y) * view.pixelsPerUnit;
  if (w < 0.5f || h < 0.5f || renderer.color.a <= 0) return std::nullopt;

  const Vec2 at = view.toPixels(obj.worldPosition().xy());
  // Cull what lies wholly outside the target, whatever its rotation.
  const float reach = w + h;
  // With the pivot inside the sprite, no corner is farther from it than the diagonal, which is
  // never longer than width plus height: for 30x40 that is 50 against a reach of 70. The test may
  // keep a sprite that is just out of view but drops none that shows.
  if (at.x + reach < 0 || at.y + reach < 0 || at.x - reach > static_cast<float>(view.target.width) ||
      at.y - reach > static_cast<float>(view.target.height))
    return std::nullopt;

  const UvRect& uv = sprite.region;
  // A region without extent would divide by zero below, so the span is held at a thousandth or
  // more. A region a quarter of the picture wide, shown 64 pixels wide, asks for a picture of 256.
  const float uSpan = std::max(1e-3f, std::fabs(uv.u1 - uv.u0)), vSpan = std::max(1e-3f, std::fabs(uv.v1 - uv.v0));
  // The whole picture's size on screen, of which the region is a part.
  const int wantedW = static_cast<int>(std::lround(w / uSpan)), wantedH = static_cast<int>(std::lround(h / vSpan));
  SpritePlace place{{sprite.texture, wantedW, wantedH, renderer.silhouette},
                    at,
                    w,
                    h,
                    scale.x * sprite.size.x < 0,
                    scale.y * sprite.size.y < 0};
  // Nearly square is square.
  if (std::abs(wantedW - wantedH) <= 1) place.request.width = place.request.height = std::max(wantedW, wantedH);
  return place;
}

// Turns a place into everything the painting needs; it runs after textures_.prepare(). Without a
// picture the result is empty, and drawScene() leaves the sprite out of both passes alike.
std::optional<Renderer::SpriteDraw> Renderer::planSprite(const SpriteView& renderer, const SpritePlace& place) {
  const Sprite& sprite = renderer.sprite;
  const SceneObject& obj = renderer.object();
  const UvRect& uv = sprite.region;
  const PictureRequest& r = place.request;
  const float w = place.width, h = place.height;
  const Vec2 at = place.at;
  SpriteDraw d;
  d.picture = textures_.sprite(r.key, r.width, r.height, r.silhouette);
  if (!d.picture) return std::nullopt;
  d.src = sourceRect(uv, d.picture);

  const bool flipX = place.flipX, flipY = place.flipY;
  // The pivot is mirrored with the picture, so the sprite turns about the same point of its image.
  // Its y counts from the bottom while dst starts at the top: for a pivot at 0.25 and a height of
  // 100 the distance from the top is 75, or 25 when flipped.
  const float pivotX = (flipX ? 1 - sprite.pivot.x : sprite.pivot.x) * w;
  const float pivotY = (flipY ? sprite.pivot.y : 1 - sprite.pivot.y) * h;  // from the top
  d.dst = {at.x - pivotX, at.y - pivotY, w, h};
  d.centre = {pivotX, pivotY};
  d.flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  // Counter-clockwise in the world is counter-clockwise on screen; SDL turns clockwise.
  d.angle = -static_cast<double>(obj.worldRotation());
  d.tint = toSdl(renderer.color);
  return d;
}

void Renderer::drawPlanned(const SpriteDraw& d) {
  // Whole turns count as upright, so 720 degrees still goes to the cheaper copy(). A flip needs
  // SDL's turning copy even at angle zero.
  if (std::fmod(std::fabs(d.angle), 360.0) < 1e-3 && d.flip == 0) {
    copy(d.picture, d.src, wholePixels(d.dst, d.src), d.tint);
  } else {
    drawTurned(d.picture, d.src, d.dst, d.angle, &d.centre, d.flip, d.tint);
  }
  ++stats_.sprites;
}

void Renderer::drawLine(const LineStrip& line, const WorldView& view) {
  // points_ and mesh_ are buffers kept between calls to spare allocations; drawMesh() is done with
  // the mesh when it returns, so the next line may overwrite it.
  points_.clear();
  for (const Vec3& p : line.points) points_.push_back(view.toPixels(p.xy()));
  mesh_.clear();
  PolylineStyle style{line.width * view.pixelsPerUnit, line.startColor, line.endColor};
  // A segment of 100 pixels is cut into 4 pieces, as 100 / 32 is rounded up.
  style.maxPieceLength = kLinePiece;
  appendPolyline(mesh_, points_, style);
  drawMesh(mesh_);
  ++stats_.lines;
}

void Renderer::drawParticles(const ParticleBurst& burst, const WorldView& view) {
  for (const Particle& p : burst.particles()) {
    const float size = p.size * view.pixelsPerUnit;
    if (size < 0.5f || p.color.a <= 0) continue;
    const int wanted = static_cast<int>(std::ceil(size));
    // A burst without a sprite is drawn as soft discs tinted by each particle. These pictures are
    // not in requests_, so the describing pass is the first to ask for them.
    const CachedTexture tex = burst.sprite.empty() ? textures_.disc(TextureCache::emojiStep(wanted))
                                                   : textures_.sprite(burst.sprite.texture, wanted);
    if (!tex) continue;
    const Vec2 at = view.toPixels(p.position.xy());
    const SDL_Rect src =
        burst.sprite.empty() ? SDL_Rect{0, 0, tex.width, tex.height} : sourceRect(burst.sprite.region, tex);
    const SDL_FRect dst{at.x - size * 0.5f, at.y - size * 0.5f, size, size};
    copy(tex, src, wholePixels(dst, src), toSdl(p.color));
  }
}

void Renderer::drawUi() {
  for (const UiElement& element : ui_.elements()) {
    if (element.frame.collapsed()) continue;
    // The image comes before the live picture and the text, so a label stays readable on its own
    // element's background.
    if (element.image && element.image->enabled()) drawUiImage(element);
    if (element.live && element.live->enabled()) drawUiLivePicture(element);
    if (element.text && element.text->enabled()) drawUiText(element);
  }
}

// Used both to gather requests and to draw, so the picture prepared is the very one asked for
// later. The longer side on screen is used for both directions: an element of 200x80 asks for
// 200x200. Plain colours, and opacities that round to zero, need no picture.
std::optional<PictureRequest> Renderer::uiImageRequest(const UiElement& element) {
  if (element.frame.collapsed() || !element.image || !element.image->enabled()) return std::nullopt;
  const UiImage& image = *element.image;
  if (image.fillsWithColor() || toSdl(image.color()).a == 0) return std::nullopt;
  const UiBounds screen = element.frame.screenBounds();
  const int wanted = static_cast<int>(std::lround(std::max(screen.width(), screen.height())));
  return PictureRequest{image.sprite().texture, wanted, wanted, false};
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

  CachedTexture tex;
  // Disabled and invisible images never get this far, so no request means a plain fill and tex
  // stays empty; the code below reads an empty tex that way.
  if (const std::optional<PictureRequest> request = uiImageRequest(element)) {
    tex = textures_.sprite(request->key, request->width);
    if (!tex) return;
  }

  // Plain rectangles take the fast paths; rounded or turned pictures are meshes.
  const bool upright = m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0;
  if (upright && (!tex || radiusPx < 0.5f)) {
    // Whole pixels, so the pieces of a rounded fill meet without seams.
    const int x0 = static_cast<int>(std::lround(screen.min.x)), x1 = static_cast<int>(std::lround(screen.max.x));
    // The interface counts y upwards and the frame downwards. On a frame 1000 high, an element
    // from y 850 to 900 covers rows 100 to 150. Edges are rounded rather than sizes, so elements
    // that share an edge meet exactly.
    const int y0 = static_cast<int>(std::lround(height - screen.max.y));
    const int y1 = static_cast<int>(std::lround(height - screen.min.y));
    const SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
    if (!tex)
      fillRoundedRect(dst, static_cast<int>(std::lround(radiusPx)), color);
    else
      copy(tex, sourceRect(image.sprite().region, tex), dst, color);
    ++stats_.uiElements;
    return;
  }

  // Built in the rect's own space (y up), so its v runs from the bottom.
  const UiBounds& local = frame.local;
  const UvRect uv = tex && !tex.placeholder ? image.sprite().region : UvRect{};
  mesh_.clear();
  appendRoundedRect(mesh_, {local.min.x, local.min.y, local.width(), local.height()},
                    {image.cornerRadius(), image.color(), {uv.u0, uv.v1}, {uv.u1, uv.v0}});
  // The corners are rounded before the transform, so they turn and stretch with the element; only
  // then is y turned to run downwards.
  for (MeshVertex& v : mesh_.vertices) {
    const Vec2 p = m.apply(v.position);
    v.position = {p.x, height - p.y};
  }
  drawMesh(mesh_, tex ? &tex : nullptr);
  ++stats_.uiElements;
}

void Renderer::drawUiLivePicture(const UiElement& element) {
  // Drawn upright over the rect's bounds on the screen.
  const UiBounds screen = element.frame.screenBounds();
  const float height = static_cast<float>(target_.pixelSize().height);
  const int x0 = static_cast<int>(std::lround(screen.min.x)), x1 = static_cast<int>(std::lround(screen.max.x));
  const int y0 = static_cast<int>(std::lround(height - screen.max.y));
  const int y1 = static_cast<int>(std::lround(height - screen.min.y));
  const SDL_Rect area{x0, y0, x1 - x0, y1 - y0};
  const UiLivePicture& live = *element.live;
  // Its frames are told apart by their count; SDL stretches them, so the
  // picture is only ever painted whole.
  keyStart(kLiveKey);
  // The object's address tells two live pictures apart when they show the same version at the same
  // place.
  const auto at = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&live));
  keyAdd(static_cast<std::uint32_t>(at));
  keyAdd(static_cast<std::uint32_t>(at >> 32));
  keyAdd(static_cast<std::uint32_t>(live.version()));
  keyAdd(static_cast<std::uint32_t>(live.version() >> 32));
  keyAdd(static_cast<int>(live.fit()));
  keyAdd(live.width());
  keyAdd(live.height());
  keyAdd(area);
  ++stats_.uiElements;
  // A clip that fills its rect with opaque pixels hides what is under it.
  const bool covers = !live.empty() && live.fit() != UiLivePicture::Fit::Contain && live.rgba()[3] == 255;
  if (described(area, true, covers)) return;
  paintClipped(area, [&] { live_.draw(live, area, target_); });
}

void Renderer::paintRect(const SDL_Rect& rect, SDL_Color c) {
  // Empty rectangles leave before they are numbered, in both passes alike. fillRoundedRect()
  // counts on this when a band shrinks to nothing.
  if (rect.w <= 0 || rect.h <= 0) return;
  SDL_Renderer* r = target_.sdlRenderer();
  SDL_Surface* frame = target_.softwareSurface();
  keyStart(kRectKey);
  keyAdd(rect);
  keyAdd(packed(c));
  if (described(rect, !frame, c.a == 255)) return;
  paintClipped(rect, [&] {
    if (frame) {
      SDL_RenderFlush(r);
      fillRect(*frame, rect, {c.r, c.g, c.b, c.a});
      return;
    }
    // At full opacity blending would give the same pixels for more work, so it is switched off.
    SDL_SetRenderDrawBlendMode(r, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(r, &rect);
  });
}

void Renderer::fillRoundedRect(const SDL_Rect& rect, int radius, SDL_Color color) {
  // A radius cannot pass half the shorter side: 40 on a 100x30 rectangle becomes 15. The side
  // bands are then 0 high and paintRect() drops them.
  radius = std::clamp(radius, 0, std::min(rect.w, rect.h) / 2);
  if (radius == 0) {
    paintRect(rect, color);
    return;
  }
  // A cross of two bands and four quarters of a soft-edged disc: smooth
  // corners at the cost of a few plain fills and copies.
  paintRect({rect.x + radius, rect.y, rect.w - 2 * radius, rect.h}, color);
  // The bands and corners share no pixel. If they did, a translucent colour would be blended twice
  // there and show as a darker or lighter strip.
  paintRect({rect.x, rect.y + radius, radius, rect.h - 2 * radius}, color);
  paintRect({rect.x + rect.w - radius, rect.y + radius, radius, rect.h - 2 * radius}, color);
  const CachedTexture disc = textures_.disc(2 * radius);
  // The quarters below are cut at exactly the radius, so a disc of another width would not line up
  // with the bands and is not used.
  if (!disc || disc.width != 2 * radius) return;
  const int right = rect.x + rect.w - radius, bottom = rect.y + rect.h - radius;
  const SDL_Rect quarters[4][2] = {{{0, 0, radius, radius}, {rect.x, rect.y, radius, radius}},
                                   {{radius, 0, radius, radius}, {right, rect.y, radius, radius}},
                                   {{0, radius, radius, radius}, {rect.x, bottom, radius, radius}},
                                   {{radius, radius, radius, radius}, {right, bottom, radius, radius}}};
  for (const auto& [src, dst] : quarters) copy(disc, src, dst, color);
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
  // The colour is keyed at full opacity, so a label that fades out keeps one texture instead of
  // needing a new one at each step.
  const TextKey key{text.text(), pointSize, {color.r, color.g, color.b, 255}, text.bold(), toTextAlign(text.alignX())};
  const CachedTexture tex = textures_.text(key);
  if (!tex) return;

  // The texture is made at a whole point size, close to the line height
  // asked for: it is drawn as made (sharp and fast) unless a scaling label
  // needs it stretched to grow smoothly.
  const float lineOfTexture = static_cast<float>(fonts_.lineHeight(pointSize, text.bold()));
  float w = static_cast<float>(tex.width), h = static_cast<float>(tex.height);
  if (tex.placeholder) {
    // No font: a bar about as large as the text would be.
    w = linePx * 0.55f * static_cast<float>(text.text().size());
    h = linePx;
  } else if (lineOfTexture > 0 && std::fabs(linePx / lineOfTexture - 1) > kTextStretchTolerance) {
    // A line of 33 pixels from a texture made for 30 is off by 10 percent and is stretched; one of
    // 31 is off by about 3 percent and is drawn as made.
    w *= linePx / lineOfTexture;
    h *= linePx / lineOfTexture;
  }

  // Place the text block in the rect's own space, then map its centre.
  const UiBounds& local = frame.local;
  const float lw = w / ppu, lh = h / ppu;
  // Centred unless the alignment says otherwise. The space has y upwards, so text at the top
  // starts one block height below max.y.
  float x0 = local.center().x - lw * 0.5f;
  if (text.alignX() == TextAlignX::Left) x0 = local.min.x;
  if (text.alignX() == TextAlignX::Right) x0 = local.max.x - lw;
  float y0 = local.center().y - lh * 0.5f;
  if (text.alignY() == TextAlignY::Top) y0 = local.max.y - lh;
  if (text.alignY() == TextAlignY::Bottom) y0 = local.min.y;
  // Only the centre goes through the transform, because w and h are already in pixels; the turn is
  // applied later by drawTurned().
  const Vec2 centre = frame.toScreen.apply({x0 + lw * 0.5f, y0 + lh * 0.5f});
  const float height = static_cast<float>(target_.pixelSize().height);
  const SDL_FRect dst{centre.x - w * 0.5f, height - centre.y - h * 0.5f, w, h};

  // The colour is in the texture; only the opacity is applied here.
  const SDL_Color tint = tex.placeholder ? SDL_Color{200, 200, 205, color.a} : SDL_Color{255, 255, 255, color.a};
  const SDL_Rect src{0, 0, tex.width, tex.height};
  const Affine2& m = frame.toScreen;
  if (m.b == 0 && m.c == 0) {
    copy(tex, src, wholePixels(dst, src), tint);
  } else {
    // The minus sign turns the counter-clockwise angle of the transform into SDL's clockwise one.
    // The null centre turns the text about its middle, the point that was just mapped.
    drawTurned(tex, src, dst, -static_cast<double>(radToDeg(std::atan2(m.b, m.a))), nullptr, SDL_FLIP_NONE, tint);
  }
  ++stats_.uiElements;
}

void Renderer::drawMesh(const Mesh& mesh, const CachedTexture* picture) {
  if (mesh.empty()) return;
  SDL_Renderer* r = target_.sdlRenderer();
  SDL_Surface* frame = target_.softwareSurface();
  keyStart(kMeshKey);
  if (picture) keyAdd(*picture);
  // The count marks where vertices end and indices begin in the key. All eight numbers of each
  // vertex follow, so a change of position, colour or picture coordinate alone is enough for a
  // repaint.
  keyAdd(static_cast<int>(mesh.vertices.size()));
  float x0 = mesh.vertices.front().position.x, x1 = x0, y0 = mesh.vertices.front().position.y, y1 = y0;
  for (const MeshVertex& v : mesh.vertices) {
    for (const float f : {v.position.x, v.position.y, v.color.r, v.color.g, v.color.b, v.color.a, v.uv.x, v.uv.y})
      keyAdd(f);
    x0 = std::min(x0, v.position.x);
    x1 = std::max(x1, v.position.x);
    y0 = std::min(y0, v.position.y);
    y1 = std::max(y1, v.position.y);
  }
  key_.insert(key_.end(), mesh.indices.begin(), mesh.indices.end());
  const bool byRaster = frame && !picture;
  const int margin = byRaster ? 1 : 2;
  // Bounds are rounded outwards before the margin is added: from x 10.2 to 19.5 with a margin of 1
  // they run from 9 to 21.
  const int bx0 = static_cast<int>(std::floor(x0)) - margin, by0 = static_cast<int>(std::floor(y0)) - margin;
  const SDL_Rect bounds{bx0, by0, static_cast<int>(std::ceil(x1)) + margin - bx0,
                        static_cast<int>(std::ceil(y1)) + margin - by0};
  stats_.triangles += static_cast<int>(mesh.triangleCount());
  if (described(bounds, !byRaster)) return;
  if (byRaster) {
    paintClipped(bounds, [&] {
      SDL_RenderFlush(r);
      fillTriangles(*frame, mesh);
    });
    return;
  }
  SDL_Texture* texture = picture ? textures_.texture(*picture) : nullptr;
  if (picture && !texture) return;
  // The tint is already in the vertex colours. The texture may still carry the modulation of an
  // earlier copy(), which would colour the mesh a second time.
  if (texture) setModulation(texture, {255, 255, 255, 255});
  // Blending may be left out only without a picture, whose own pixels could be translucent, and
  // with each vertex at full opacity; a single softer one turns it on for the whole mesh.
  bool opaque = texture == nullptr;
  sdlVertices_.clear();
  for (const MeshVertex& v : mesh.vertices) {
    const SDL_Color c = toSdl(v.color);
    opaque = opaque && c.a == 255;
    sdlVertices_.push_back({{v.position.x, v.position.y}, c, {v.uv.x, v.uv.y}});
  }
  paintClipped(bounds, [&] {
    // Blending makes SDL's software rasteriser go through a scratch surface
    // per triangle; opaque meshes are drawn straight.
    SDL_SetRenderDrawBlendMode(r, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(r, texture, sdlVertices_.data(), static_cast<int>(sdlVertices_.size()), mesh.indices.data(),
                       static_cast<int>(mesh.indices.size()));
  });
}

}  // namespace eng
