/*
 * Opens an SDL window with its renderer, remembers where it stands out of full screen, and turns
 * SDL's event queue into engine events. SDL's video must be running before open, which hands back
 * a Window only once both window and renderer exist; from then on the Window owns and destroys
 * them. pollEvents carries the minimised, focus and pointer state from one call to the next, and
 * the moves and resizes it sees refresh the windowed place through noteWindowedPlace.
 * setFullscreen takes the same note before it switches, so place can still report the windowed
 * geometry in full screen.
 */
#include "platform/render/window.h"

#include <SDL.h>

#include <algorithm>

namespace eng {

namespace {

// The part of a window's top edge that must be on a display for the player
// to reach it: enough of the title bar to grab.
constexpr int kGrabWidth = 64;
constexpr int kGrabHeight = 32;

// Folds the three enter keys into one Key, and takes a modifier from either side of the keyboard,
// as the KMOD masks cover left and right. A key outside the switch keeps KeyPress's default key
// but still carries its modifiers.
KeyPress keyPressOf(const SDL_Keysym& keysym) {
  KeyPress press;
  switch (keysym.sym) {
    case SDLK_ESCAPE:
      press.key = Key::Escape;
      break;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
      press.key = Key::Enter;
      break;
    case SDLK_SPACE:
      press.key = Key::Space;
      break;
    case SDLK_F11:
      press.key = Key::F11;
      break;
    case SDLK_q:
      press.key = Key::Q;
      break;
    default:
      break;
  }
  press.ctrl = (keysym.mod & KMOD_CTRL) != 0;
  press.alt = (keysym.mod & KMOD_ALT) != 0;
  press.shift = (keysym.mod & KMOD_SHIFT) != 0;
  return press;
}

}  // namespace

// Measures how much of the window's top strip, at most 32 high, overlaps each display in turn. One
// display must show at least 64 across and 16 down, or less for a smaller window. With a single
// 1920 by 1080 display at the origin, a window 540 wide at x 1856, y 0 shows 64 and passes; at x
// 1900 it shows 20 and fails. An empty list gives false.
bool reachable(PixelPoint position, PixelSize size, const std::vector<std::pair<PixelPoint, PixelSize>>& displays) {
  const int top = position.y, bottom = position.y + std::min(size.height, kGrabHeight);
  const int left = position.x, right = position.x + size.width;
  for (const auto& [origin, extent] : displays) {
    // Negative when the strip and the display lie apart.
    const int w = std::min(right, origin.x + extent.width) - std::max(left, origin.x);
    const int h = std::min(bottom, origin.y + extent.height) - std::max(top, origin.y);
    if (w >= std::min(kGrabWidth, size.width) && h >= std::min(kGrabHeight, size.height) / 2) return true;
  }
  return false;
}

// A size of zero or less scales by 1 instead of dividing by zero. For a 540 by 960 window with a
// 1080 by 1920 drawable, both scales are 2, so the point (100, 200) becomes (200, 1920 - 400) =
// (200, 1520).
Vec2 windowToScreen(Vec2 windowPoint, PixelSize windowSize, PixelSize drawableSize) {
  const float sx =
      windowSize.width > 0 ? static_cast<float>(drawableSize.width) / static_cast<float>(windowSize.width) : 1;
  const float sy =
      windowSize.height > 0 ? static_cast<float>(drawableSize.height) / static_cast<float>(windowSize.height) : 1;
  return {windowPoint.x * sx, static_cast<float>(drawableSize.height) - windowPoint.y * sy};
}

std::unique_ptr<Window> Window::open(const WindowSettings& settings, Log& log) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    log.error("a window needs SDL's video; it was not started");
    return nullptr;
  }
  // Touch screens report fingers; the mouse events SDL would add are dropped
  // in pollEvents, and no touches are made up from the mouse.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  const WindowPlace& place = settings.place;
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  if (place.position) {
    std::vector<std::pair<PixelPoint, PixelSize>> displays;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
      SDL_Rect r{};
      if (SDL_GetDisplayBounds(i, &r) == 0) displays.push_back({{r.x, r.y}, {r.w, r.h}});
    }
    if (reachable(*place.position, place.size, displays)) {
      x = place.position->x;
      y = place.position->y;
    } else {
      log.info("the window's kept place is on no display now; it opens centred");
    }
  }
  // A kept size below the minimum is raised here; the minimum set on the window afterwards governs
  // the player's own resizing.
  SDL_Window* window = SDL_CreateWindow(
      settings.title.c_str(), x, y, std::max(place.size.width, kWindowMinimumSize.width),
      std::max(place.size.height, kWindowMinimumSize.height), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    log.error(std::string("the window cannot be opened: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, kWindowMinimumSize.width, kWindowMinimumSize.height);
  if (settings.icon && !settings.icon->empty()) {
    RgbaImage pixels = *settings.icon;  // SDL reads the picture while it takes it
    // The surface borrows the pixels and does not copy them, so the local picture must outlive it;
    // it is freed inside the same block. Rows are tightly packed, four bytes to a pixel.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), pixels.width(), pixels.height(), 32,
                                                           pixels.width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon) {
      SDL_SetWindowIcon(window, icon);
      SDL_FreeSurface(icon);
    }
  }
  const Uint32 vsyncFlag = settings.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | vsyncFlag);
  if (!renderer) {
    log.info(std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | vsyncFlag);
  }
  if (!renderer) {
    log.error(std::string("the window has no renderer: ") + SDL_GetError());
    // No Window owns the handle yet, so it is destroyed by hand.
    SDL_DestroyWindow(window);
    return nullptr;
  }
  // The flag passed at creation is only a request; what the renderer reports decides whether the
  // frame loop must pace itself.
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  const bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  log.info(std::string("window renderer: ") + (info.name ? info.name : "unknown") +
           (vsync ? ", paced by the display" : ", paced by the frame loop"));
  std::unique_ptr<Window> opened(new Window(window, renderer, vsync, log));
  // The requested place stands in until a real one is noted: noteWindowedPlace returns early if
  // the window comes up maximised or minimised.
  opened->windowed_ = {place.size, place.position, false};
  opened->noteWindowedPlace();
  // Comes last, so that the windowed place is already recorded when the window fills the display.
  if (place.fullscreen) opened->setFullscreen(true);
  return opened;
}

Window::~Window() {
  // The renderer draws into the window, so it goes first.
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
}

PixelSize Window::pixelSize() const {
  PixelSize size;
  if (SDL_GetRendererOutputSize(renderer_, &size.width, &size.height) != 0) return {};
  return size;
}

void Window::present() { SDL_RenderPresent(renderer_); }

int Window::refreshRate() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  // SDL gives a rate of 0 when the display does not state one, hence the check above zero.
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return 60;
}

float Window::dpi() const {
  float ddpi = 0;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0) return 0;
  return ddpi;
}

WindowEvents Window::pollEvents() {
  WindowEvents out;
  PixelSize windowSize;
  SDL_GetWindowSize(window_, &windowSize.width, &windowSize.height);
  // Both sizes are read once, so the points of one call share the same conversion. A finger at
  // 0.25 from the top of a 1920 high drawable lands at y 1440.
  const PixelSize drawable = pixelSize();
  auto fromWindow = [&](float x, float y) { return windowToScreen({x, y}, windowSize, drawable); };
  auto fromFinger = [&](float nx, float ny) {
    // Fingers come normalised to the window, 0..1 from the top-left.
    return Vec2{nx * static_cast<float>(drawable.width), (1 - ny) * static_cast<float>(drawable.height)};
  };

  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        out.quitRequested = true;
        break;
      case SDL_WINDOWEVENT:
        // Events tell only of changes, so the state is kept in members between calls.
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) minimized_ = true;
        if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
            e.window.event == SDL_WINDOWEVENT_EXPOSED)
          minimized_ = false;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused_ = true;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focused_ = false;
        if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          noteWindowedPlace();
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          out.redraw = true;
        break;
      case SDL_KEYDOWN:
        if (!e.key.repeat) out.keys.push_back(keyPressOf(e.key.keysym));
        break;
      case SDL_MOUSEBUTTONDOWN:
        // Only a left press accepted here sets mouseDown_, and a release without it is dropped, so
        // an Up from the mouse always has its Down before it. Moves are passed on with or without
        // a button held.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        mouseDown_ = true;
        out.pointer.push_back(
            {PointerEvent::Kind::Down, fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        out.pointer.push_back(
            {PointerEvent::Kind::Move, fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))});
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
        mouseDown_ = false;
        out.pointer.push_back(
            {PointerEvent::Kind::Up, fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
        break;
      case SDL_FINGERDOWN:
        if (finger_ >= 0) break;  // one pointer: later fingers are ignored
        finger_ = static_cast<long long>(e.tfinger.fingerId);
        out.pointer.push_back({PointerEvent::Kind::Down, fromFinger(e.tfinger.x, e.tfinger.y)});
        break;
      case SDL_FINGERMOTION:
        // Other fingers' moves and lifts are passed over. One that is still down when the tracked
        // finger lifts does not take over, since only a new finger-down sets finger_.
        if (static_cast<long long>(e.tfinger.fingerId) != finger_) break;
        out.pointer.push_back({PointerEvent::Kind::Move, fromFinger(e.tfinger.x, e.tfinger.y)});
        break;
      case SDL_FINGERUP:
        if (static_cast<long long>(e.tfinger.fingerId) != finger_) break;
        finger_ = -1;
        out.pointer.push_back({PointerEvent::Kind::Up, fromFinger(e.tfinger.x, e.tfinger.y)});
        break;
      default:
        break;
    }
  }
  const Uint32 flags = SDL_GetWindowFlags(window_);
  // The window's own flags are asked as well, so a hidden window is reported even if no event has
  // set minimized_.
  out.minimized = minimized_ || (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
  out.focused = focused_;
  return out;
}

void Window::noteWindowedPlace() {
  // Full screen, maximised or minimised sizes are the system's, not the player's.
  if (fullscreen_ || (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP |
                                                     SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) != 0)
    return;
  PixelPoint position;
  SDL_GetWindowPosition(window_, &position.x, &position.y);
  // The position is the picture's, inside the frame the desktop draws
  // around it, while a new window is placed by its frame: kept as it is, the
  // window would creep down by its title bar on every launch.
  int top = 0, left = 0;
  // With the picture at (108, 131), a left border of 8 and a top one of 31, the place kept is
  // (100, 100). If SDL cannot tell the borders, the position stays unadjusted.
  if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0) {
    position.x -= left;
    position.y -= top;
  }
  SDL_GetWindowSize(window_, &windowed_.size.width, &windowed_.size.height);
  windowed_.position = position;
}

bool Window::setFullscreen(bool on) {
  if (on == fullscreen_) return true;
  // Must come before the switch, while the window still has its windowed geometry.
  if (on) noteWindowedPlace();
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    log_.warning(std::string("the window cannot ") + (on ? "go full screen: " : "leave full screen: ") +
                 SDL_GetError());
    return false;
  }
  // Changed only after SDL has agreed, so a refusal leaves the state as it was.
  fullscreen_ = on;
  log_.info(on ? "window: full screen" : "window: back to its place");
  return true;
}

WindowPlace Window::place() const {
  // windowed_ never has its own fullscreen set, so the flag is filled in on the copy.
  WindowPlace p = windowed_;
  p.fullscreen = fullscreen_;
  return p;
}

// With no event to fill in, SDL leaves the arrived event in the queue for the next pollEvents.
void Window::waitForEvent(int timeoutMs) { SDL_WaitEventTimeout(nullptr, timeoutMs); }

}  // namespace eng
