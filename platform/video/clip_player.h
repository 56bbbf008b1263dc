// A video clip from the resources, played as a picture: given how long it
// has been playing, the player decodes up to the frame of that moment and
// keeps it as an RGBA picture. Clips loop or stop on their last frame, and
// play at a speed factor (1.5 plays them half as fast again). Made by
// VideoDecoder, which also says why a clip could not be opened.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/rgba_image.h"

namespace eng {

class Log;
class TheoraLibrary;

class ClipPlayer {
 public:
  ~ClipPlayer();
  ClipPlayer(const ClipPlayer&) = delete;
  ClipPlayer& operator=(const ClipPlayer&) = delete;

  // The resource path it was opened with ("Video/ad_puzzle").
  const std::string& path() const { return path_; }
  int width() const { return picture_.width(); }
  int height() const { return picture_.height(); }
  double frameRate() const { return frameRate_; }
  int frameCount() const { return frameCount_; }
  // Seconds the clip lasts at speed 1.
  double duration() const { return frameCount_ / frameRate_; }

  bool looping() const { return looping_; }
  void setLooping(bool on) { looping_ = on; }
  double speed() const { return speed_; }
  // A factor that is not positive and finite is ignored.
  void setSpeed(double factor);

  // Brings the picture to the frame shown after `seconds` of playing (play
  // time times the speed gives the clip's own time); earlier moments than
  // the current one decode again from the start. Frames skipped on the way
  // are decoded but not converted. True when the picture changed.
  bool showAt(double seconds);
  // Not looping and played past its last frame.
  bool finishedAt(double seconds) const;

  // The frame shown; the first frame right after opening.
  const RgbaImage& picture() const { return picture_; }
  // Counts up whenever the picture changes, so a drawer knows to repaint.
  std::uint64_t pictureVersion() const { return version_; }
  // Why the clip stopped decoding when it broke part way (the last good
  // frame stays shown); empty while it plays well.
  const std::string& failure() const { return failure_; }

 private:
  friend class VideoDecoder;
  struct Decoding;

  ClipPlayer(std::shared_ptr<const TheoraLibrary> library, std::string path, std::string bytes, Log& log);
  // Reads the headers and the first frame; false with the reason otherwise.
  bool start(std::string& error);
  // Decodes the next frame; false at the end of the clip or on a fault.
  bool decodeNext(bool convert);
  void convert();
  int frameIndexAt(double seconds) const;
  void fail(std::string why);

  std::shared_ptr<const TheoraLibrary> library_;
  std::string path_;
  std::string bytes_;
  Log& log_;
  std::unique_ptr<Decoding> decoding_;
  RgbaImage picture_;
  std::vector<std::uint8_t> planes_;  // one frame as contiguous Y, U, V planes
  double frameRate_ = 30;
  int frameCount_ = 1;
  int frame_ = -1;      // index of the frame decoded last
  bool stale_ = false;  // the decoder holds a frame the picture does not show yet
  bool looping_ = false;
  double speed_ = 1;
  std::uint64_t version_ = 0;
  std::string failure_;
};

}  // namespace eng
