/*
 * Turns sound and playlist names into files, decoded data and mixer calls. A play is recorded
 * before the device is consulted, so the record does not depend on having one. File lookups,
 * decoded sounds and parsed playlists are kept after first use. One playlist at a time is current:
 * playPlaylist starts its first track, and update starts the next once the mixer reports that no
 * music is playing.
 */
#include "platform/audio/sound_manager.h"

#include <algorithm>

#include "platform/audio/mixer_library.h"

namespace eng {

namespace {
constexpr std::size_t kPlayedKept = 256;
constexpr const char* kPlaylistsPath = "Sounds/playlists";

// Music under an ad plays at this share of its volume.
constexpr float kLoweredMusic = 0.2f;

// Maps 0..1 onto the mixer's 0..128, clamping first; adding 0.5 before the cut rounds to the
// nearest step. A volume of 0.2 gives 25.6 + 0.5 = 26.1, so 26.
int mixerVolume(float volume) { return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }
}  // namespace

const MixerLibrary& SoundManager::mix() const { return device_->mixer(); }

SoundManager::SoundManager(const Resources& resources, Options options) : resources_(resources) {
  Log& log = resources_.log();
  if (!options.openDevice) {
    log.info("sound: audio output not opened; sounds are silent");
    return;
  }
  device_ = std::make_unique<MixerDevice>(options.driver, options.library);
  if (!device_->open())
    log.warning("sound: " + device_->description() + "; sounds are silent");
  else if (device_->silentDriver())
    log.info("sound: " + device_->description() + " plays to nowhere; sounds are silent");
}

// Playback is halted before the data goes, so the mixer is not left reading freed sounds. Both are
// released here while the device is still open, because their deleters call into the mixer
// library.
SoundManager::~SoundManager() {
  if (deviceOpen()) {
    mix().haltMusic();
    mix().haltChannel(-1);
  }
  music_.reset();
  chunks_.clear();
}

void SoundManager::warnOnce(const std::string& key, const std::string& text) {
  if (warned_.insert(key).second) resources_.log().warning(text);
}

// A failed lookup is stored as an empty optional, so a missing sound is searched for and reported
// once. The reference stays valid as names are added, since map nodes do not move.
const std::optional<std::filesystem::path>& SoundManager::soundFile(const std::string& name) {
  auto it = files_.find(name);
  if (it == files_.end()) {
    auto file = resources_.find("Sounds/" + name, Resources::kSoundExtensions);
    if (!file) resources_.log().warning("sound: no sound named \"" + name + "\" under Sounds/");
    it = files_.emplace(name, std::move(file)).first;
  }
  return it->second;
}

// The pointer returned belongs to chunks_, which keeps each decoded sound until the manager is
// destroyed. A failed decode is not kept: the next play tries again, but the warning is not
// repeated.
Mix_Chunk* SoundManager::chunk(const std::string& name, const std::filesystem::path& file) {
  if (auto it = chunks_.find(name); it != chunks_.end()) return it->second.get();
  Mix_Chunk* loaded = mix().loadWav(file.string().c_str());
  if (!loaded) {
    warnOnce("decode:" + name, "sound: cannot decode " + file.filename().string() + ": " + SDL_GetError());
    return nullptr;
  }
  return chunks_.emplace(name, ChunkPtr(loaded, ChunkFree{mix().freeChunk})).first->second.get();
}

void SoundManager::play(std::string_view name, float volume) {
  const std::string key(name);
  const auto& file = soundFile(key);
  if (!file) return;

  played_.push_back({key, std::clamp(volume, 0.0f, 1.0f)});
  if (played_.size() > kPlayedKept) played_.pop_front();
  // A sound asked for while paused would be out of place when the game returns.
  if (!deviceOpen() || paused_) return;

  Mix_Chunk* c = chunk(key, *file);
  if (!c) return;
  // The voice's volume is set before it starts, so no sample plays too loud.
  int voice = mix().groupAvailable(-1);
  // With every voice busy, the sound that has been playing longest gives up its channel to the new
  // one.
  if (voice < 0) voice = mix().groupOldest(-1);
  if (voice < 0) return;
  mix().volume(voice, mixerVolume(volume));
  if (mix().playChannel(voice, c, 0) < 0)
    warnOnce("play:" + key, "sound: cannot play \"" + key + "\": " + SDL_GetError());
}

std::size_t SoundManager::playCount(std::string_view name) const {
  return static_cast<std::size_t>(
      std::count_if(played_.begin(), played_.end(), [&](const Played& p) { return p.name == name; }));
}

// playlists_ is set before the file is read, so a missing or malformed file is not read again on
// later calls. The map does not change after that first call, which keeps the returned pointers
// valid.
const SoundManager::Playlist* SoundManager::playlist(std::string_view name) {
  if (!playlists_) {
    playlists_.emplace();
    auto doc = resources_.json(kPlaylistsPath);
    if (doc && doc->is_object()) {
      for (auto& [key, value] : doc->items()) {
        if (key.starts_with('_') || !value.is_object()) continue;
        Playlist list;
        if (auto t = value.find("tracks"); t != value.end() && t->is_array())
          for (auto& track : *t)
            if (track.is_string()) list.tracks.push_back(track.get<std::string>());
        // A volume that is absent or not a number leaves the default of 1; one outside the range
        // is clamped, so 1.7 becomes 1.
        if (auto v = value.find("volume"); v != value.end() && v->is_number())
          list.volume = static_cast<float>(std::clamp(v->get<double>(), 0.0, 1.0));
        if (auto l = value.find("loop"); l != value.end() && l->is_boolean()) list.loop = l->get<bool>();
        if (list.tracks.empty())
          resources_.log().warning("sound: playlist \"" + key + "\" has no tracks");
        else
          playlists_->emplace(key, std::move(list));
      }
    } else if (doc) {
      resources_.log().warning("sound: Sounds/playlists is not an object of playlists");
    }
  }
  auto it = playlists_->find(name);
  return it == playlists_->end() ? nullptr : &it->second;
}

void SoundManager::playPlaylist(std::string_view name) {
  if (current_ && *current_ == name) return;
  const Playlist* list = playlist(name);
  if (!list) return warnOnce("playlist:" + std::string(name), "sound: no playlist named \"" + std::string(name) + "\"");
  // Stopping leaves playlists_ alone, so list is still valid below.
  stopAllPlaylists();
  current_ = std::string(name);
  track_ = 0;
  played_.push_back({"playlist:" + *current_, list->volume});
  if (played_.size() > kPlayedKept) played_.pop_front();
  startTrack();
}

// Relies on current_ naming a known playlist with at least one track: playPlaylist sets it only
// after a successful lookup, and lists without tracks are dropped on reading. A track that cannot
// be found or decoded leaves nothing playing, and in a list of several tracks the next update
// moves past it.
void SoundManager::startTrack() {
  if (!deviceOpen() || !current_) return;
  const Playlist* list = playlist(*current_);
  const std::string& track = list->tracks[track_];
  const auto& file = soundFile(track);
  if (!file) return;
  // The assignment frees the previous track, which has by now been halted by stopAllPlaylists or
  // has come to its end.
  music_ = MusicPtr(mix().loadMusic(file->string().c_str()), MusicFree{mix().freeMusic});
  if (!music_) return warnOnce("decode:" + track, "sound: cannot decode " + file->filename().string());
  mix().volumeMusic(mixerVolume(musicVolume(list->volume)));
  // A single looping track loops inside the mixer, without a gap.
  const bool loopAlone = list->loop && list->tracks.size() == 1;
  // A count of -1 repeats without end; 1 plays the track through once and leaves the next step to
  // update.
  mix().playMusic(music_.get(), loopAlone ? -1 : 1);
  if (paused_) mix().pauseMusic();
}

float SoundManager::musicVolume(float playlistVolume) const {
  return musicLowered_ ? playlistVolume * kLoweredMusic : playlistVolume;
}

// The flag is kept even when nothing plays, and startTrack applies it later. At a playlist volume
// of 0.5, lowering takes the mixer from 64 to 13 (0.5 * 0.2 * 128 = 12.8, rounded).
void SoundManager::setMusicLowered(bool on) {
  if (musicLowered_ == on) return;
  musicLowered_ = on;
  if (!deviceOpen() || !current_) return;
  if (const Playlist* list = playlist(*current_)) mix().volumeMusic(mixerVolume(musicVolume(list->volume)));
}

// Paused music still counts as playing in SDL_mixer, so a pause does not advance the list.
void SoundManager::update() {
  if (!deviceOpen() || !current_ || mix().playingMusic()) return;
  const Playlist* list = playlist(*current_);
  // The mixer repeats this track by itself. If it is silent, the track failed to start, and
  // returning here avoids a new attempt every frame.
  if (list->tracks.size() == 1 && list->loop) return;
  // Three looping tracks run 0, 1, 2, 0; without looping, the list ends after 2 and no playlist is
  // current.
  if (track_ + 1 < list->tracks.size()) {
    ++track_;
  } else if (list->loop) {
    track_ = 0;
  } else {
    current_.reset();
    return;
  }
  startTrack();
}

void SoundManager::pause() {
  if (paused_) return;
  paused_ = true;
  if (!deviceOpen()) return;
  mix().pauseMusic();
  mix().pauseChannels(-1);
}

void SoundManager::resume() {
  if (!paused_) return;
  paused_ = false;
  if (!deviceOpen()) return;
  mix().resumeMusic();
  mix().resumeChannels(-1);
}

void SoundManager::stopAllPlaylists() {
  if (deviceOpen()) mix().haltMusic();
  music_.reset();
  current_.reset();
}

}  // namespace eng
