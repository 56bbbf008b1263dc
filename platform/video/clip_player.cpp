#include "platform/video/clip_player.h"

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <optional>

#include "platform/base/log.h"
#include "platform/video/theora_library.h"

namespace eng {

// The decoder's state over the clip's bytes, set up from the start of the
// clip and torn down as one.
struct ClipPlayer::Decoding {
  const TheoraLibrary& lib;
  ogg_sync_state sync{};
  ogg_stream_state stream{};
  bool hasStream = false;
  th_info info{};
  th_comment comment{};
  th_setup_info* setup = nullptr;
  th_dec_ctx* decoder = nullptr;
  // A packet read while looking for the headers that already holds a frame.
  std::optional<ogg_packet> pending;

  explicit Decoding(const TheoraLibrary& library, const std::string& bytes) : lib(library) {
    lib.syncInit(&sync);
    lib.infoInit(&info);
    lib.commentInit(&comment);
    char* buffer = lib.syncBuffer(&sync, static_cast<long>(bytes.size()));
    if (buffer) {
      std::memcpy(buffer, bytes.data(), bytes.size());
      lib.syncWrote(&sync, static_cast<long>(bytes.size()));
    }
  }
  ~Decoding() {
    if (decoder) lib.decodeFree(decoder);
    if (setup) lib.setupFree(setup);
    if (hasStream) lib.streamClear(&stream);
    lib.commentClear(&comment);
    lib.infoClear(&info);
    lib.syncClear(&sync);
  }
  Decoding(const Decoding&) = delete;
  Decoding& operator=(const Decoding&) = delete;

  // The next packet of the Theora stream; pages of other streams are passed over.
  bool nextPacket(ogg_packet& packet) {
    for (;;) {
      if (hasStream && lib.streamPacketout(&stream, &packet) == 1) return true;
      ogg_page page;
      const int got = lib.syncPageout(&sync, &page);
      if (got == 0) return false;  // the whole clip is in the buffer: this is its end
      if (got < 0) continue;       // skipped bytes that were not a page
      if (!hasStream) {
        if (!lib.pageBos(&page)) continue;
        lib.streamInit(&stream, lib.pageSerialno(&page));
        hasStream = true;
      }
      if (lib.pageSerialno(&page) == stream.serialno) lib.streamPagein(&stream, &page);
    }
  }

  // Reads the three headers; false when the clip is not Theora video.
  bool readHeaders(std::string& error) {
    ogg_packet packet;
    for (;;) {
      if (!nextPacket(packet)) {
        error = "it ends before its video headers";
        return false;
      }
      const int got = lib.headerIn(&info, &comment, &setup, &packet);
      if (got == 0) {
        pending = packet;  // the first frame
        break;
      }
      if (got < 0) {
        error = "it is not Theora video (header error " + std::to_string(got) + ")";
        return false;
      }
    }
    decoder = lib.decodeAlloc(&info, setup);
    if (!decoder) {
      error = "its video headers are incomplete";
      return false;
    }
    if (info.pixel_fmt != TH_PF_420) {
      error = "its pictures are not in 4:2:0 layout";
      return false;
    }
    if (info.pic_width == 0 || info.pic_height == 0 || info.fps_numerator == 0 || info.fps_denominator == 0) {
      error = "it has no picture size or frame rate";
      return false;
    }
    return true;
  }
};

ClipPlayer::ClipPlayer(std::shared_ptr<const TheoraLibrary> library, std::string path, std::string bytes, Log& log)
    : library_(std::move(library)), path_(std::move(path)), bytes_(std::move(bytes)), log_(log) {}

ClipPlayer::~ClipPlayer() = default;

bool ClipPlayer::start(std::string& error) {
  decoding_ = std::make_unique<Decoding>(*library_, bytes_);
  if (!decoding_->readHeaders(error)) return false;
  const th_info& info = decoding_->info;
  frameRate_ = static_cast<double>(info.fps_numerator) / info.fps_denominator;
  picture_ = RgbaImage(static_cast<int>(info.pic_width), static_cast<int>(info.pic_height));

  // The last page's position tells how many frames the clip has.
  Decoding scan(*library_, bytes_);
  ogg_page page;
  ogg_int64_t last = -1;
  for (int got; (got = library_->syncPageout(&scan.sync, &page)) != 0;)
    if (got > 0 && library_->pageSerialno(&page) == decoding_->stream.serialno && library_->pageGranulepos(&page) >= 0)
      last = library_->pageGranulepos(&page);
  frameCount_ = last >= 0 ? static_cast<int>(library_->granuleFrame(decoding_->decoder, last)) + 1 : 1;
  if (frameCount_ < 1) frameCount_ = 1;

  frame_ = -1;
  if (!decodeNext(true)) {
    error = failure_.empty() ? "it holds no frame" : failure_;
    return false;
  }
  return true;
}

void ClipPlayer::setSpeed(double factor) {
  if (std::isfinite(factor) && factor > 0) speed_ = factor;
}

int ClipPlayer::frameIndexAt(double seconds) const {
  if (!(seconds > 0)) return 0;
  const double frames = std::floor(seconds * speed_ * frameRate_ + 1e-6);
  if (looping_) return static_cast<int>(std::fmod(frames, static_cast<double>(frameCount_)));
  return frames >= frameCount_ - 1 ? frameCount_ - 1 : static_cast<int>(frames);
}

bool ClipPlayer::finishedAt(double seconds) const { return !looping_ && seconds * speed_ >= duration(); }

bool ClipPlayer::showAt(double seconds) {
  if (!failure_.empty()) return false;
  const int wanted = frameIndexAt(seconds);
  if (wanted == frame_) return false;
  if (wanted < frame_) {
    std::string error;
    decoding_ = std::make_unique<Decoding>(*library_, bytes_);
    if (!decoding_->readHeaders(error)) {
      fail(error);
      return false;
    }
    frame_ = -1;
  }
  const std::uint64_t before = version_;
  while (frame_ < wanted)
    if (!decodeNext(frame_ + 1 == wanted)) break;
  // A clip shorter than its pages said ends on the frame it reached.
  if (frame_ < wanted && failure_.empty() && stale_) convert();
  if (!failure_.empty()) fail(failure_);
  return version_ != before;
}

bool ClipPlayer::decodeNext(bool convertIt) {
  Decoding& d = *decoding_;
  for (;;) {
    ogg_packet packet;
    if (d.pending) {
      packet = *d.pending;
      d.pending.reset();
    } else if (!d.nextPacket(packet)) {
      return false;
    }
    const int got = library_->packetIn(d.decoder, &packet, nullptr);
    if (got == 0 || got == TH_DUPFRAME) {
      ++frame_;
      // A repeated frame leaves the decoder's picture as it was, which may
      // not have been converted yet when frames were skipped.
      if (got == 0) stale_ = true;
      if (convertIt && stale_) convert();
      return true;
    }
    if (got < 0) {
      failure_ = ("frame " + std::to_string(frame_ + 1) + " cannot be decoded (error " + std::to_string(got) + ")");
      return false;
    }
  }
}

void ClipPlayer::convert() {
  th_ycbcr_buffer planes;
  if (library_->pictureOut(decoding_->decoder, planes) != 0) return;
  const th_info& info = decoding_->info;
  const int w = picture_.width(), h = picture_.height();
  const int cw = (w + 1) / 2, ch = (h + 1) / 2;
  planes_.resize(static_cast<std::size_t>(w) * h + 2 * static_cast<std::size_t>(cw) * ch);
  std::uint8_t* out = planes_.data();
  // The picture may sit inside a larger coded frame; copy just it, plane by plane.
  auto copyPlane = [&](const th_img_plane& plane, int x0, int y0, int width, int height) {
    for (int y = 0; y < height; ++y) {
      std::memcpy(out, plane.data + static_cast<std::ptrdiff_t>(y0 + y) * plane.stride + x0, width);
      out += width;
    }
  };
  copyPlane(planes[0], static_cast<int>(info.pic_x), static_cast<int>(info.pic_y), w, h);
  copyPlane(planes[1], static_cast<int>(info.pic_x / 2), static_cast<int>(info.pic_y / 2), cw, ch);
  copyPlane(planes[2], static_cast<int>(info.pic_x / 2), static_cast<int>(info.pic_y / 2), cw, ch);
  SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_IYUV, planes_.data(), w, SDL_PIXELFORMAT_RGBA32, picture_.data(), w * 4);
  stale_ = false;
  ++version_;
}

void ClipPlayer::fail(std::string why) {
  failure_ = std::move(why);
  log_.warning("video: the clip " + path_ + " broke while playing: " + failure_ + "; its last good frame stays");
}

}  // namespace eng
