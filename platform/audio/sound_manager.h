// Plays the game's named sounds ("select", "success", "fail") and named
// playlists ("bgm") from the assets under Sounds/. Without an audio device
// every call still succeeds, silently; either way the manager keeps a record
// of what played, which tests and the autoplay player read back.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/mixer_device.h"
#include "platform/resources/resources.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace eng {

class SoundManager {
 public:
  struct Options {
    bool openDevice = true;                           // false: never touch the audio system
    std::string driver;                               // an audio driver name; empty: the system's default
    std::string library = MixerDevice::kLibraryFile;  // the mixer library to open
  };
  struct Played {
    std::string name;
    float volume;
  };
  struct Playlist {
    std::vector<std::string> tracks;  // sound names, played in order
    float volume = 1;
    bool loop = true;
  };

  SoundManager(const Resources& resources, Options options);
  ~SoundManager();
  SoundManager(const SoundManager&) = delete;
  SoundManager& operator=(const SoundManager&) = delete;

  // The sound "Sounds/<name>" once, at volume 0..1. An unknown name is
  // logged once and otherwise ignored; while paused it is only recorded.
  void play(std::string_view name, float volume = 1.0f);
  // Starts the playlist of that name from "Sounds/playlists"; the one
  // playing already goes on undisturbed, any other stops first.
  void playPlaylist(std::string_view name);
  void stopAllPlaylists();
  // Lowers the playing music (and what starts later) to a fifth of its
  // volume, while something else has the player's attention (an ad); off
  // brings it back.
  void setMusicLowered(bool on);
  bool musicLowered() const { return musicLowered_; }
  // Moves a playlist of several tracks on to its next track; call once a frame.
  void update();
  // Holds the music and the sounds playing where they are (the game in the
  // background), and lets them go on from there. Music started while paused
  // waits too.
  void pause();
  void resume();
  bool paused() const { return paused_; }

  bool audible() const { return device_ && device_->open() && !device_->silentDriver(); }
  // Recent plays, oldest first (the last few hundred); a playlist start is
  // recorded as "playlist:<name>".
  const std::deque<Played>& played() const { return played_; }
  std::size_t playCount(std::string_view name) const;
  // The playlist playing now, if any.
  const std::optional<std::string>& currentPlaylist() const { return current_; }

 private:
  struct ChunkFree {
    void (*free)(Mix_Chunk*);
    void operator()(Mix_Chunk* c) const { free(c); }
  };
  struct MusicFree {
    void (*free)(_Mix_Music*);
    void operator()(_Mix_Music* m) const { free(m); }
  };
  using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkFree>;
  using MusicPtr = std::unique_ptr<_Mix_Music, MusicFree>;

  bool deviceOpen() const { return device_ && device_->open(); }
  // Only while the device is open.
  const MixerLibrary& mix() const;
  // The file of the sound "Sounds/<name>", looked up once.
  const std::optional<std::filesystem::path>& soundFile(const std::string& name);
  Mix_Chunk* chunk(const std::string& name, const std::filesystem::path& file);
  const Playlist* playlist(std::string_view name);
  void startTrack();
  float musicVolume(float playlistVolume) const;
  void warnOnce(const std::string& key, const std::string& text);

  const Resources& resources_;
  std::unique_ptr<MixerDevice> device_;
  // Declared after the device: sounds are freed before it closes.
  std::map<std::string, ChunkPtr, std::less<>> chunks_;
  std::map<std::string, std::optional<std::filesystem::path>, std::less<>> files_;
  MusicPtr music_;
  std::optional<std::map<std::string, Playlist, std::less<>>> playlists_;  // read on first use
  std::optional<std::string> current_;
  std::size_t track_ = 0;
  bool paused_ = false;
  std::deque<Played> played_;
  std::set<std::string, std::less<>> warned_;
  bool musicLowered_ = false;
};

}  // namespace eng
