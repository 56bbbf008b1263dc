// Pictures made from the fonts, kept in one file in a folder between runs,
// so that a later launch reads its first frame's emoji and text back instead
// of rasterising and resizing them again.
//
// Keys are the callers' own and must name everything that decides the
// pixels (font file stamps included); the file itself is tied to this
// program build and format. New pictures are written aside on a worker
// thread a little after they were made, and at the end, then renamed over
// the old file, so a killed run never leaves half a file. The file is
// bounded: the pictures used least recently are dropped. Anything damaged,
// truncated, foreign or changed under the game is said once on the log and
// ignored: its pictures are made again. Files left aside by killed saves are
// removed at start. Writing failures (no folder, a full disk) only cost the
// speed-up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/log.h"

namespace eng {

class PictureStore {
 public:
  enum class Kind : std::uint8_t {
    Argb = 1,      // 32-bit ARGB8888 pixels, rows from the top, no padding
    Coverage = 2,  // one coverage byte a pixel, rows from the top
  };
  struct Stored {
    Kind kind = Kind::Argb;
    int width = 0;
    int height = 0;
  };

  static constexpr std::string_view kFileName = "pictures.bin";
  static constexpr std::size_t kDefaultBudget = std::size_t{24} << 20;

  // An empty folder keeps nothing: every call is then a cheap no-op.
  PictureStore(std::filesystem::path folder, Log& log, std::size_t budgetBytes = kDefaultBudget);
  // Saves what is new (waiting for a save under way first).
  ~PictureStore();
  PictureStore(const PictureStore&) = delete;
  PictureStore& operator=(const PictureStore&) = delete;

  bool enabled() const { return !folder_.empty(); }

  // What is kept under the key, if anything.
  std::optional<Stored> find(std::string_view key);
  // Whether anything is, without counting it as used.
  bool has(std::string_view key) const { return entries_.find(key) != entries_.end(); }
  // The picture's bytes, checked, valid while the holder is kept: a copy
  // out of the file, so that nothing drawn depends on the file staying as it
  // was. Empty when they turn out damaged: the picture is then forgotten,
  // and the caller makes it anew. A file that another program changed is
  // damaged as a whole: all its pictures are forgotten and the next save
  // writes a new one.
  struct Bytes {
    std::span<const std::uint8_t> bytes;
    std::shared_ptr<const void> holder;
    explicit operator bool() const { return holder != nullptr; }
  };
  Bytes read(std::string_view key);
  // Reads the pictures kept under these keys now (those there are), all
  // into one block of memory taken in large pages, for the reads of this
  // frame: read one at a time, a frame that shows many pays for their fresh
  // memory a small page at a time, which costs about as much as reading
  // them. Checked as read() checks them; what fails is left to read().
  void readAhead(std::span<const std::string> keys);
  // A picture just made, to be written with the next save; ignored when the
  // key is kept already or the bytes do not fit the size.
  void keep(std::string key, Stored shape, std::span<const std::uint8_t> bytes);
  // The same for bytes that are not changed again: they are shared, not
  // copied, until written.
  void keepShared(std::string key, Stored shape, Bytes bytes);

  // Once a frame: takes up a finished save, and a little after new pictures
  // came (not on the frame they were made on) starts the next on a worker.
  void endFrame();
  // Writes what is new now and waits for it.
  void flush();
  // Starts writing what is new on the worker now, without waiting: at the
  // end of a run, so that the writing overlaps what comes down meanwhile.
  void saveInBackground();

  // "path|size|modification time", or "path|missing": a file's identity for
  // keys.
  static std::string fileStamp(const std::filesystem::path& path);

 private:
  struct Entry;
  struct SaveJob;
  struct Saved;
  class File;

  void open();
  void startSave(bool wait);
  // Runs on the worker: the new file, written aside and renamed over.
  static std::unique_ptr<Saved> write(SaveJob job);
  void adopt(std::unique_ptr<Saved> saved);
  std::size_t pendingBytes() const;
  // Whether a picture just made under the key, of this many bytes, is to be kept.
  bool takes(const std::string& key, const Stored& shape, std::size_t bytes) const;

  std::filesystem::path folder_;
  Log& log_;
  std::size_t budget_;
  std::string maker_;  // the program build the pictures were made by
  std::shared_ptr<const File> file_;
  std::uint32_t generation_ = 0;
  std::map<std::string, std::unique_ptr<Entry>, std::less<>> entries_;
  std::uint64_t nextSerial_ = 1;
  std::uint64_t useOrder_ = 0;
  std::future<std::unique_ptr<Saved>> saving_;
  std::uint64_t frame_ = 0;
  std::optional<std::uint64_t> newestAt_;  // the frame the latest unsaved picture came on
  // Read ahead for this frame and not read yet.
  std::map<std::string, Bytes, std::less<>> readAhead_;
  bool writable_ = true;
  bool damageReported_ = false;
};

}  // namespace eng
