#include "platform/render/sdl_session.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <string>

namespace eng {

std::unique_ptr<SdlSession> SdlSession::open(Video video, Log& log) {
  const bool wantVideo = video == Video::On;
  // SDL's subsystems and the font library count their users, so several
  // sessions (one per test, say) may overlap.
  const Uint32 flags = wantVideo ? SDL_INIT_VIDEO | SDL_INIT_EVENTS : 0;
  if (SDL_InitSubSystem(flags) != 0) {
    log.error(std::string("SDL cannot start") + (wantVideo ? " its video" : "") + ": " + SDL_GetError());
    return nullptr;
  }
  bool fonts = true;
  if (TTF_Init() != 0) {
    // Text then draws as placeholders; pictures still work.
    log.error(std::string("the font library cannot start: ") + TTF_GetError());
    fonts = false;
  }
  return std::unique_ptr<SdlSession>(new SdlSession(wantVideo, fonts));
}

SdlSession::~SdlSession() {
  if (fonts_) TTF_Quit();
  if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void nameApplication(const std::string& desktopId) {
  if (desktopId.empty()) return;
  setenv("SDL_VIDEO_X11_WMCLASS", desktopId.c_str(), 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", desktopId.c_str(), 0);
}

bool displayAvailable() {
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  // A driver chosen on purpose (dummy, offscreen, kmsdrm...) is trusted.
  if (set("SDL_VIDEODRIVER")) {
    const std::string driver = std::getenv("SDL_VIDEODRIVER");
    return driver != "dummy" && driver != "offscreen";
  }
#if defined(__linux__) || defined(__FreeBSD__)
  return set("DISPLAY") || set("WAYLAND_DISPLAY");
#else
  return true;
#endif
}

}  // namespace eng
