// Draws live pictures (UiLivePicture: a playing video) into a render target.
// Their pixels are taken afresh on every frame, into one scratch surface or
// streaming texture per picture size, so nothing of an old frame is kept
// that could be shown in place of a new one.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

class RenderTarget;
class UiLivePicture;

class LivePictureDrawer {
 public:
  LivePictureDrawer() = default;
  LivePictureDrawer(const LivePictureDrawer&) = delete;
  LivePictureDrawer& operator=(const LivePictureDrawer&) = delete;

  // Draws the picture into area (pixels of the target, from its top left) as
  // the picture's fit asks. An empty picture draws nothing.
  void draw(const UiLivePicture& picture, const SDL_Rect& area, RenderTarget& target);
  // Lets go of the surfaces and textures no picture asked for since the last call.
  void endFrame();

 private:
  struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
  };
  struct TextureFree {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
  };
  struct Scratch {
    std::unique_ptr<SDL_Surface, SurfaceFree> surface;
    std::unique_ptr<SDL_Texture, TextureFree> texture;
    bool used = false;
  };
  Scratch& scratchFor(int width, int height);

  std::map<std::pair<int, int>, Scratch> scratch_;
  std::vector<int> columns_;  // the source column of each frame column, reused
};

}  // namespace eng
