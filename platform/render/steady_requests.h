// Tells when something asked for on every frame has stopped changing: a key
// requested on a number of frames running is steady. The texture cache makes
// exact-size pictures and pre-tinted copies only for steady requests, so a
// scale or colour animation does not make a new picture on every frame.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace eng {

class SteadyRequests {
 public:
  explicit SteadyRequests(std::uint64_t framesRunning) : needed_(framesRunning) {}

  // Counts a request on this frame (several on one frame count once); true
  // once the key has been asked for on enough frames running.
  bool request(const std::string& key, std::uint64_t frame) {
    auto [at, fresh] = streaks_.try_emplace(key);
    Streak& s = at->second;
    if (fresh || s.lastFrame + 1 < frame)
      s.frames = 1;
    else if (s.lastFrame + 1 == frame)
      ++s.frames;
    s.lastFrame = frame;
    return s.frames >= needed_;
  }
  void forget(const std::string& key) { streaks_.erase(key); }
  // Lets go of the keys not asked for on the frame that just ended.
  void endFrame(std::uint64_t endedFrame) {
    std::erase_if(streaks_, [&](const auto& item) { return item.second.lastFrame < endedFrame; });
  }

 private:
  struct Streak {
    std::uint64_t lastFrame = 0;
    std::uint64_t frames = 0;
  };
  std::uint64_t needed_;
  std::map<std::string, Streak> streaks_;
};

}  // namespace eng
