// Opens the game's video clips ("Video/ad_puzzle", Ogg Theora files under
// the assets) as ClipPlayers. The decoder libraries are opened with the
// first clip, not at start-up; when they are missing, or a clip is missing
// or broken, open says why and logs it once, and the caller shows a still
// picture in its place.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/video/clip_player.h"

namespace eng {

class Log;
class Resources;
class TheoraLibrary;

class VideoDecoder {
 public:
  struct Libraries {
    std::string ogg;
    std::string theora;
  };
  static Libraries defaultLibraries();

  VideoDecoder(const Resources& resources, Log& log, Libraries libraries = defaultLibraries());
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  // A player showing the clip's first frame, or null with the reason in error.
  std::unique_ptr<ClipPlayer> open(std::string_view path, std::string& error);

  // Whether the decoder libraries have been opened (they are on the first open).
  bool libraryLoaded() const { return library_ != nullptr; }

 private:
  void warnOnce(const std::string& key, const std::string& text);

  const Resources& resources_;
  Log& log_;
  Libraries files_;
  std::shared_ptr<const TheoraLibrary> library_;
  std::string libraryError_;  // set once opening the libraries failed
  std::set<std::string, std::less<>> warned_;
};

}  // namespace eng
