/*
 * Brings sound output up in stages: the mixer library, SDL's audio subsystem, then the device.
 * Each stage that succeeds leaves its mark in a member, while the first failure stores its reason
 * and returns. The destructor reads those marks and undoes just the stages reached.
 */
#include "platform/audio/mixer_device.h"

#include <SDL.h>

#include "platform/audio/mixer_library.h"

namespace eng {

namespace {
constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kChunkSize = 1024;  // about 23 ms: short enough for taps to feel immediate
constexpr int kVoices = 16;
}  // namespace

MixerDevice::MixerDevice(const std::string& driver, const std::string& library) {
  std::string why;
  mixer_ = MixerLibrary::load(library, why);
  if (!mixer_) {
    description_ = "the sound mixer cannot be loaded: " + why;
    return;
  }
  // SDL chooses its driver while the subsystem starts, so the hint has to come first.
  if (!driver.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver.c_str());
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    description_ = std::string("audio start-up failed: ") + SDL_GetError();
    return;
  }
  subsystem_ = true;
  mixer_->init(MIX_INIT_OGG);
  if (mixer_->openAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkSize) != 0) {
    description_ = std::string("no audio device: ") + SDL_GetError();
    return;
  }
  open_ = true;
  mixer_->allocateChannels(kVoices);
  const char* name = SDL_GetCurrentAudioDriver();
  description_ = std::string("audio driver ") + (name ? name : "unknown");
  silentDriver_ = name && std::string(name) == "dummy";
}

MixerDevice::~MixerDevice() {
  // The device closes before the mixer and the subsystem beneath it. mixer_ itself is destroyed
  // after this body, so its function pointers still work here.
  if (open_) mixer_->closeAudio();
  if (subsystem_) {
    mixer_->quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

}  // namespace eng
