// The open audio output of the sound mixer, held for as long as the object
// lives. Opening may fail (no sound card, a headless machine); the object
// then says why and everything above it stays silent.
#pragma once

#include <string>

namespace eng {

class MixerDevice {
 public:
  // driver names an audio driver ("dummy" for tests); empty picks the
  // system's default.
  explicit MixerDevice(const std::string& driver);
  ~MixerDevice();
  MixerDevice(const MixerDevice&) = delete;
  MixerDevice& operator=(const MixerDevice&) = delete;

  bool open() const { return open_; }
  // The driver in use, or why the device did not open.
  const std::string& description() const { return description_; }
  // The driver plays to nowhere (as the "dummy" driver does).
  bool silentDriver() const { return silentDriver_; }

 private:
  bool subsystem_ = false;
  bool open_ = false;
  bool silentDriver_ = false;
  std::string description_;
};

}  // namespace eng
