// Brings up the parts of SDL the renderer and the window use, and takes them
// down again when it goes. Headless drawing needs no video driver at all, so
// a session without video works on machines that have no display.
#pragma once

#include <memory>
#include <string>

#include "platform/base/log.h"

namespace eng {

class SdlSession {
 public:
  enum class Video { Off, On };

  // Null, with a log line, when SDL or its font library cannot start (for a
  // video session: when no video driver works, as without a display).
  static std::unique_ptr<SdlSession> open(Video video, Log& log);
  ~SdlSession();
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;

  bool hasVideo() const { return video_; }

 private:
  SdlSession(bool video, bool fonts) : video_(video), fonts_(fonts) {}
  bool video_;
  bool fonts_;
};

// Tells the desktop which launcher entry the windows belong to (its name
// without ".desktop"), so that they show with its name and icon. Before the
// session with video opens: SDL reads it then. A name the player set in
// the environment is left alone.
void nameApplication(const std::string& desktopId);

// Whether a display can be reached at all: on a desktop without a display
// server there is no point in trying to open a window.
bool displayAvailable();

}  // namespace eng
