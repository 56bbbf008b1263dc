/*
 * Opens the mixer library and fills a table of function pointers from it by name. The caller gets
 * either a complete table or null, so no caller has to test single functions.
 */
#include "platform/audio/mixer_library.h"

namespace eng {

std::unique_ptr<MixerLibrary> MixerLibrary::load(const std::string& fileName, std::string& error) {
  std::optional<SharedLibrary> opened = SharedLibrary::open(fileName, error);
  if (!opened) return nullptr;
  // The constructor is private, which rules out std::make_unique here.
  std::unique_ptr<MixerLibrary> mix(new MixerLibrary(std::move(*opened)));
  // The functions are bound through the library the object now owns, so it stays with the pointers
  // for as long as they can be called.
  SharedLibrary& lib = mix->library_;
  // The single & evaluates both sides, unlike &&, so every name is tried even after one has
  // failed.
  const bool complete = lib.bind(mix->init, "Mix_Init") & lib.bind(mix->quit, "Mix_Quit") &
                        lib.bind(mix->openAudio, "Mix_OpenAudio") & lib.bind(mix->closeAudio, "Mix_CloseAudio") &
                        lib.bind(mix->allocateChannels, "Mix_AllocateChannels") &
                        lib.bind(mix->loadWav, "Mix_LoadWAV") & lib.bind(mix->freeChunk, "Mix_FreeChunk") &
                        lib.bind(mix->loadMusic, "Mix_LoadMUS") & lib.bind(mix->freeMusic, "Mix_FreeMusic") &
                        lib.bind(mix->groupAvailable, "Mix_GroupAvailable") &
                        lib.bind(mix->groupOldest, "Mix_GroupOldest") & lib.bind(mix->volume, "Mix_Volume") &
                        lib.bind(mix->playChannel, "Mix_PlayChannel") & lib.bind(mix->haltChannel, "Mix_HaltChannel") &
                        lib.bind(mix->volumeMusic, "Mix_VolumeMusic") & lib.bind(mix->playMusic, "Mix_PlayMusic") &
                        lib.bind(mix->playingMusic, "Mix_PlayingMusic") & lib.bind(mix->haltMusic, "Mix_HaltMusic") &
                        lib.bind(mix->pauseMusic, "Mix_PauseMusic") & lib.bind(mix->resumeMusic, "Mix_ResumeMusic") &
                        lib.bind(mix->pauseChannels, "Mix_Pause") & lib.bind(mix->resumeChannels, "Mix_Resume");
  if (!complete) {
    error = lib.missing();
    return nullptr;
  }
  return mix;
}

}  // namespace eng
