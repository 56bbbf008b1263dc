#include "platform/render/window.h"

#include <SDL.h>

namespace eng {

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
  SDL_Window* window =
      SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.size.width,
                       settings.size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    log.error(std::string("the window cannot be opened: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, 180, 320);
  const Uint32 vsyncFlag = settings.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | vsyncFlag);
  if (!renderer) {
    log.info(std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | vsyncFlag);
  }
  if (!renderer) {
    log.error(std::string("the window has no renderer: ") + SDL_GetError());
    SDL_DestroyWindow(window);
    return nullptr;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  const bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  log.info(std::string("window renderer: ") + (info.name ? info.name : "unknown") +
           (vsync ? ", paced by the display" : ", paced by the frame loop"));
  return std::unique_ptr<Window>(new Window(window, renderer, vsync));
}

Window::~Window() {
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
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) minimized_ = true;
        if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
            e.window.event == SDL_WINDOWEVENT_EXPOSED)
          minimized_ = false;
        break;
      case SDL_MOUSEBUTTONDOWN:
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
  out.minimized = minimized_ || (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
  return out;
}

void Window::waitForEvent(int timeoutMs) { SDL_WaitEventTimeout(nullptr, timeoutMs); }

}  // namespace eng
