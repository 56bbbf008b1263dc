// The sound mixer's functions the game uses, from SDL_mixer opened at run
// time when audio output is opened (see SharedLibrary for why it is not
// linked): a run without sound never loads it or its codecs.
#pragma once

#include <SDL_mixer.h>

#include <memory>
#include <string>

#include "platform/base/shared_library.h"

namespace eng {

class MixerLibrary {
 public:
  // Null, with the reason in error, when the library is missing or lacks
  // one of the functions.
  static std::unique_ptr<MixerLibrary> load(const std::string& fileName, std::string& error);

  decltype(&Mix_Init) init = nullptr;
  decltype(&Mix_Quit) quit = nullptr;
  decltype(&Mix_OpenAudio) openAudio = nullptr;
  decltype(&Mix_CloseAudio) closeAudio = nullptr;
  decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
  decltype(&Mix_LoadWAV) loadWav = nullptr;
  decltype(&Mix_FreeChunk) freeChunk = nullptr;
  decltype(&Mix_LoadMUS) loadMusic = nullptr;
  decltype(&Mix_FreeMusic) freeMusic = nullptr;
  decltype(&Mix_GroupAvailable) groupAvailable = nullptr;
  decltype(&Mix_GroupOldest) groupOldest = nullptr;
  decltype(&Mix_Volume) volume = nullptr;
  decltype(&Mix_PlayChannel) playChannel = nullptr;
  decltype(&Mix_HaltChannel) haltChannel = nullptr;
  decltype(&Mix_VolumeMusic) volumeMusic = nullptr;
  decltype(&Mix_PlayMusic) playMusic = nullptr;
  decltype(&Mix_PlayingMusic) playingMusic = nullptr;
  decltype(&Mix_HaltMusic) haltMusic = nullptr;
  decltype(&Mix_PauseMusic) pauseMusic = nullptr;
  decltype(&Mix_ResumeMusic) resumeMusic = nullptr;
  decltype(&Mix_Pause) pauseChannels = nullptr;
  decltype(&Mix_Resume) resumeChannels = nullptr;

 private:
  explicit MixerLibrary(SharedLibrary library) : library_(std::move(library)) {}

  SharedLibrary library_;
};

}  // namespace eng
