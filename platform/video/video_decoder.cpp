/*
 * Turns a clip path into a started player, in steps that each end in null and a reason on failure:
 * load the libraries once, find the file, read its bytes, decode the first frame. Both the loaded
 * libraries and a failure to load them are remembered between calls.
 */
#include "platform/video/video_decoder.h"

#include "platform/base/log.h"
#include "platform/resources/resources.h"
#include "platform/video/theora_library.h"

namespace eng {

VideoDecoder::Libraries VideoDecoder::defaultLibraries() {
  return {TheoraLibrary::kOggFile, TheoraLibrary::kTheoraFile};
}

VideoDecoder::VideoDecoder(const Resources& resources, Log& log, Libraries libraries)
    : resources_(resources), log_(log), files_(std::move(libraries)) {}

VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<ClipPlayer> VideoDecoder::open(std::string_view path, std::string& error) {
  const std::string name(path);
  // A failed load is not tried again, since libraryError_ then stays non-empty; its fixed prefix
  // ensures that even if why came back empty.
  if (!library_ && libraryError_.empty()) {
    std::string why;
    std::unique_ptr<TheoraLibrary> lib = TheoraLibrary::load(files_.ogg, files_.theora, why);
    if (lib) {
      library_ = std::move(lib);
      log_.info("video: opened " + files_.ogg + " and " + files_.theora + " for the first clip");
    } else
      libraryError_ = "the video decoder cannot be opened: " + why;
  }
  if (!library_) {
    error = libraryError_;
    warnOnce("library", "video: " + libraryError_ + "; clips show their still pictures");
    return nullptr;
  }
  const std::optional<std::filesystem::path> file = resources_.clipPath(path);
  if (!file) {
    error = "the clip " + name + " is missing";
    warnOnce(name, "video: " + error);
    return nullptr;
  }
  std::optional<std::string> bytes = Resources::readFile(*file);
  if (!bytes) {
    error = "the clip " + name + " cannot be read";
    warnOnce(name, "video: " + error);
    return nullptr;
  }
  // The player shares ownership of the libraries, so it can outlive this decoder, but it keeps
  // only a reference to the log.
  std::unique_ptr<ClipPlayer> player(new ClipPlayer(library_, name, std::move(*bytes), log_));
  std::string why;
  if (!player->start(why)) {
    error = "the clip " + name + " is broken: " + why;
    warnOnce(name, "video: " + error);
    return nullptr;
  }
  return player;
}

void VideoDecoder::warnOnce(const std::string& key, const std::string& text) {
  // insert reports true only for a new key, so repeated failures under one key log a single line.
  if (warned_.insert(key).second) log_.warning(text);
}

}  // namespace eng
