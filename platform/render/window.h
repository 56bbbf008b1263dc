// The desktop window the game is played in: a resizable portrait window with
// a renderer that waits for the display's refresh when it can, and the mouse
// and touch events turned into engine pointer events.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/input/pointer_event.h"
#include "platform/render/render_target.h"

struct SDL_Window;

namespace eng {

struct WindowSettings {
  std::string title = "Glyph";
  PixelSize size{540, 960};  // screen points; half the reference phone
  bool vsync = true;
};

struct WindowEvents {
  std::vector<PointerEvent> pointer;
  bool quitRequested = false;
  bool minimized = false;  // the window is hidden now: nothing to draw
};

// Window coordinates (points, origin top-left, y down) to engine screen
// space (drawable pixels, origin bottom-left, y up). The sizes differ on
// high-density displays.
Vec2 windowToScreen(Vec2 windowPoint, PixelSize windowSize, PixelSize drawableSize);

class Window final : public RenderTarget {
 public:
  // Needs an SDL session with video. Null, with a log line, when no window
  // can be opened; the caller then runs headless.
  static std::unique_ptr<Window> open(const WindowSettings& settings, Log& log);
  ~Window() override;

  SDL_Renderer* sdlRenderer() const override { return renderer_; }
  PixelSize pixelSize() const override;
  void present() override;

  // Whether present() waits for the display; if not, the frame loop must
  // pace itself.
  bool vsync() const { return vsync_; }
  // Of the display the window is on; 60 when the display does not say.
  int refreshRate() const;
  // Dots per inch of that display; 0 when unknown.
  float dpi() const;

  // Drains the event queue. Only the left mouse button and the first finger
  // down count as the pointer; the mouse events SDL makes up from touches
  // are dropped so that a touch is not seen twice.
  WindowEvents pollEvents();
  // Sleeps until an event arrives or the time is up, for idling while the
  // window is hidden.
  void waitForEvent(int timeoutMs);

 private:
  Window(SDL_Window* window, SDL_Renderer* renderer, bool vsync)
      : window_(window), renderer_(renderer), vsync_(vsync) {}

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  bool vsync_;
  bool minimized_ = false;
  bool mouseDown_ = false;
  long long finger_ = -1;  // the finger that is the pointer, -1 for none
};

}  // namespace eng
