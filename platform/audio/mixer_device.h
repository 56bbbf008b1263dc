// The open audio output of the sound mixer, held for as long as the object
// lives. Opening may fail (no mixer library, no sound card, a headless
// machine); the object then says why and everything above it stays silent.
#pragma once

#include <memory>
#include <string>

namespace eng {

class MixerLibrary;

class MixerDevice {
 public:
  static constexpr const char* kLibraryFile = "libSDL2_mixer-2.0.so.0";

  // driver names an audio driver ("dummy" for tests); empty picks the
  // system's default. library names the mixer library to open.
  explicit MixerDevice(const std::string& driver, const std::string& library = kLibraryFile);
  ~MixerDevice();
  MixerDevice(const MixerDevice&) = delete;
  MixerDevice& operator=(const MixerDevice&) = delete;

  bool open() const { return open_; }
  // The mixer's functions; only while open().
  const MixerLibrary& mixer() const { return *mixer_; }
  // The driver in use, or why the device did not open.
  const std::string& description() const { return description_; }
  // The driver plays to nowhere (as the "dummy" driver does).
  bool silentDriver() const { return silentDriver_; }

 private:
  std::unique_ptr<MixerLibrary> mixer_;
  bool subsystem_ = false;
  bool open_ = false;
  bool silentDriver_ = false;
  std::string description_;
};

}  // namespace eng
