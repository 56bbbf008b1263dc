#include "platform/render/live_picture_drawer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/render/render_target.h"
#include "platform/ui/ui_live_picture.h"

namespace eng {

namespace {

// The part of the picture shown (src) and where it goes (dst) for its fit.
void place(const UiLivePicture& picture, const SDL_Rect& area, SDL_Rect& src, SDL_Rect& dst) {
  const int w = picture.width(), h = picture.height();
  src = {0, 0, w, h};
  dst = area;
  if (picture.fit() == UiLivePicture::Fit::Stretch) return;
  // Compared as cross products, in 64 bits, to stay exact.
  const long long pictureWider = static_cast<long long>(w) * area.h - static_cast<long long>(area.w) * h;
  if (picture.fit() == UiLivePicture::Fit::Contain) {
    if (pictureWider > 0) {
      dst.h = static_cast<int>(static_cast<long long>(area.w) * h / w);
      dst.y = area.y + (area.h - dst.h) / 2;
    } else if (pictureWider < 0) {
      dst.w = static_cast<int>(static_cast<long long>(area.h) * w / h);
      dst.x = area.x + (area.w - dst.w) / 2;
    }
    return;
  }
  if (pictureWider > 0) {
    src.w = std::max(1, static_cast<int>(static_cast<long long>(h) * area.w / area.h));
    src.x = (w - src.w) / 2;
  } else if (pictureWider < 0) {
    src.h = std::max(1, static_cast<int>(static_cast<long long>(w) * area.h / area.w));
    src.y = (h - src.h) / 2;
  }
}

// An opaque picture scaled by nearest pixels straight into an ARGB frame:
// each source row is widened once (its bytes reordered on the way) and
// copied for the frame rows that repeat it. A full-screen video costs
// about a copy of the frame this way, a fraction of a general stretch.
bool copyOpaqueScaled(const UiLivePicture& picture, const SDL_Rect& src, const SDL_Rect& dst, SDL_Surface& frame,
                      std::vector<int>& columns) {
  if (frame.format->format != SDL_PIXELFORMAT_ARGB8888 || src.w <= 0 || src.h <= 0) return false;
  SDL_Rect clip;
  SDL_GetClipRect(&frame, &clip);
  SDL_Rect to;
  if (!SDL_IntersectRect(&dst, &clip, &to)) return true;
  columns.resize(static_cast<std::size_t>(to.w));
  for (int x = 0; x < to.w; ++x)
    columns[static_cast<std::size_t>(x)] =
        src.x + static_cast<int>(static_cast<long long>(to.x - dst.x + x) * src.w / dst.w);
  const std::uint8_t* pixels = picture.rgba();
  const int width = picture.width();
  auto* base = static_cast<std::uint8_t*>(frame.pixels);
  int lastRow = -1;
  std::uint32_t* lastOut = nullptr;
  for (int y = 0; y < to.h; ++y) {
    const int row = src.y + static_cast<int>(static_cast<long long>(to.y - dst.y + y) * src.h / dst.h);
    auto* out = reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(to.y + y) * frame.pitch) + to.x;
    if (row == lastRow) {
      std::memcpy(out, lastOut, static_cast<std::size_t>(to.w) * 4);
      continue;
    }
    const std::uint8_t* in = pixels + static_cast<std::ptrdiff_t>(row) * width * 4;
    for (int x = 0; x < to.w; ++x) {
      const std::uint8_t* p = in + columns[static_cast<std::size_t>(x)] * 4;
      out[x] = 0xff000000u | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    }
    lastRow = row;
    lastOut = out;
  }
  return true;
}

bool opaque(const UiLivePicture& picture) {
  const std::uint8_t* p = picture.rgba();
  const std::size_t pixels = static_cast<std::size_t>(picture.width()) * static_cast<std::size_t>(picture.height());
  // Videos are opaque throughout; a few pixels across the picture tell.
  for (std::size_t i = 0; i < pixels; i += pixels / 16 + 1)
    if (p[i * 4 + 3] != 255) return false;
  return p[(pixels - 1) * 4 + 3] == 255;
}

}  // namespace

LivePictureDrawer::Scratch& LivePictureDrawer::scratchFor(int width, int height) {
  Scratch& s = scratch_[{width, height}];
  s.used = true;
  return s;
}

void LivePictureDrawer::draw(const UiLivePicture& picture, const SDL_Rect& area, RenderTarget& target) {
  if (picture.empty() || area.w <= 0 || area.h <= 0) return;
  SDL_Rect src, dst;
  place(picture, area, src, dst);
  const int w = picture.width(), h = picture.height();
  SDL_Renderer* renderer = target.sdlRenderer();
  SDL_Surface* frame = target.softwareSurface();
  if (frame && opaque(picture)) {
    SDL_RenderFlush(renderer);
    if (copyOpaqueScaled(picture, src, dst, *frame, columns_)) return;
  }
  Scratch& scratch = scratchFor(w, h);

  if (frame) {
    // In the frame's own format, so the scaled copy is SDL's plain stretch.
    if (!scratch.surface) {
      scratch.surface.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, frame->format->format));
      if (!scratch.surface) return;
      SDL_SetSurfaceBlendMode(scratch.surface.get(), SDL_BLENDMODE_BLEND);
    }
    SDL_Surface* s = scratch.surface.get();
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, picture.rgba(), w * 4, s->format->format, s->pixels, s->pitch);
    SDL_RenderFlush(renderer);
    // Videos are opaque: a straight copy is many times faster than blending.
    SDL_SetSurfaceBlendMode(s, picture.rgba()[3] == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (src.w == dst.w && src.h == dst.h)
      SDL_BlitSurface(s, &src, frame, &dst);
    else
      SDL_BlitScaled(s, &src, frame, &dst);
    return;
  }
  if (!scratch.texture) {
    scratch.texture.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h));
    if (!scratch.texture) return;
    SDL_SetTextureBlendMode(scratch.texture.get(), SDL_BLENDMODE_BLEND);
  }
  SDL_UpdateTexture(scratch.texture.get(), nullptr, picture.rgba(), w * 4);
  SDL_RenderCopy(renderer, scratch.texture.get(), &src, &dst);
}

void LivePictureDrawer::endFrame() {
  for (auto it = scratch_.begin(); it != scratch_.end();) {
    if (!it->second.used)
      it = scratch_.erase(it);
    else
      (it++)->second.used = false;
  }
}

}  // namespace eng
