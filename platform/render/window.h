// The desktop window the game is played in: a resizable portrait window with
// a renderer that waits for the display's refresh when it can, the mouse and
// touch events turned into engine pointer events and the keys into key
// presses, full screen on request, and its size and place on the desktop.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/input/key_press.h"
#include "platform/input/pointer_event.h"
#include "platform/render/render_target.h"
#include "platform/render/rgba_image.h"

struct SDL_Window;

namespace eng {

struct PixelPoint {
  int x = 0;
  int y = 0;
  friend constexpr bool operator==(PixelPoint, PixelPoint) = default;
};

inline constexpr PixelSize kWindowMinimumSize{180, 320};

// Where the window is on the desktop, in screen points: its size and
// position out of full screen, and whether it is full screen.
struct WindowPlace {
  PixelSize size{540, 960};            // half the reference phone
  std::optional<PixelPoint> position;  // none: centred on the first display
  bool fullscreen = false;
  friend bool operator==(const WindowPlace&, const WindowPlace&) = default;
};

struct WindowSettings {
  std::string title = "Glyph";
  // The picture the window shows as its own icon where the desktop uses it.
  std::optional<RgbaImage> icon;
  WindowPlace place;
  bool vsync = true;
};

struct WindowEvents {
  std::vector<PointerEvent> pointer;
  std::vector<KeyPress> keys;  // presses, without the keyboard's repeats
  bool quitRequested = false;
  bool minimized = false;  // the window is hidden now: nothing to draw
  bool focused = true;     // the keyboard's focus is here (until the system says otherwise)
  bool redraw = false;     // uncovered or resized: the picture must be drawn again
};

// Whether a window at that position would show enough of itself (its top
// part, where it is grabbed) on one of the displays; a kept position from a
// display since removed does not.
bool reachable(PixelPoint position, PixelSize size, const std::vector<std::pair<PixelPoint, PixelSize>>& displays);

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

  bool fullscreen() const { return fullscreen_; }
  // Full screen on the window's display, or back to its place; false, with
  // a log line, when the system refuses.
  bool setFullscreen(bool on);
  // The place to open it at next time.
  WindowPlace place() const;

 private:
  Window(SDL_Window* window, SDL_Renderer* renderer, bool vsync, Log& log)
      : window_(window), renderer_(renderer), vsync_(vsync), log_(log) {}
  // The size and position out of full screen, as the player left them.
  void noteWindowedPlace();

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  bool vsync_;
  Log& log_;
  bool minimized_ = false;
  bool focused_ = true;
  bool fullscreen_ = false;
  WindowPlace windowed_;
  bool mouseDown_ = false;
  long long finger_ = -1;  // the finger that is the pointer, -1 for none
};

}  // namespace eng
