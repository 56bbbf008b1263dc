#include "platform/audio/mixer_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace eng {

namespace {
constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kChunkSize = 1024;  // about 23 ms: short enough for taps to feel immediate
constexpr int kVoices = 16;
}  // namespace

MixerDevice::MixerDevice(const std::string& driver) {
  if (!driver.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver.c_str());
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    description_ = std::string("audio start-up failed: ") + SDL_GetError();
    return;
  }
  subsystem_ = true;
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkSize) != 0) {
    description_ = std::string("no audio device: ") + Mix_GetError();
    return;
  }
  open_ = true;
  Mix_AllocateChannels(kVoices);
  const char* name = SDL_GetCurrentAudioDriver();
  description_ = std::string("audio driver ") + (name ? name : "unknown");
  silentDriver_ = name && std::string(name) == "dummy";
}

MixerDevice::~MixerDevice() {
  if (open_) Mix_CloseAudio();
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace eng
