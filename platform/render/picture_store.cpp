#include "platform/render/picture_store.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "platform/render/frame_memory.h"

namespace eng {

namespace {

// The file: a header, the pictures' bytes one after another, then the index
// (the program build, then per picture its key, shape, place and checksum).
// Numbers are in this machine's byte order; a file from another one fails
// the magic.
constexpr char kMagic[8] = {'g', 'l', 'y', 'p', 'h', 'p', 'i', 'c'};
// Raise on any change of the layout.
constexpr std::uint32_t kFormat = 1;
constexpr std::uint64_t kHeaderBytes = 40;
// A larger index than this is not ours.
constexpr std::uint64_t kLargestIndex = std::uint64_t{16} << 20;
// A save starts once no new picture has come for this many frames (a second
// at 60 Hz): a page or level makes its pictures in a burst on its first
// frames.
constexpr std::uint64_t kQuietFrames = 60;
// Files written aside and left behind by a run that was killed are removed
// once they are this old.
constexpr auto kStaleAside = std::chrono::hours(1);

std::size_t bytesPerPixel(PictureStore::Kind kind) { return kind == PictureStore::Kind::Argb ? 4 : 1; }

std::uint64_t expectedBytes(const PictureStore::Stored& shape) {
  return static_cast<std::uint64_t>(shape.width) * static_cast<std::uint64_t>(shape.height) * bytesPerPixel(shape.kind);
}

// Four running sums of 8-byte words and four sums of those sums, folded
// with the length: a changed, lost or moved word changes the result. Plain
// additions, which the compiler turns into vector code, so checking a
// picture costs far less than drawing it.
std::uint64_t checksumOf(std::span<const std::uint8_t> bytes) {
  using Lanes = std::uint64_t __attribute__((vector_size(32)));
  Lanes sum{}, sums{};
  const std::uint8_t* p = bytes.data();
  std::size_t n = bytes.size();
  for (; n >= sizeof(Lanes); p += sizeof(Lanes), n -= sizeof(Lanes)) {
    Lanes words;
    std::memcpy(&words, p, sizeof words);
    sum += words;
    sums += sum;
  }
  for (std::size_t i = 0; i < n; ++i) {
    sum[i % 4] += std::uint64_t{p[i]} + 1;
    sums[i % 4] += sum[i % 4];
  }
  std::uint64_t h = bytes.size() * 0x9e3779b97f4a7c15u;
  for (int k = 0; k < 4; ++k) {
    h = (h ^ sum[k]) * 0xff51afd7ed558ccdu;
    h = (h ^ sums[k]) * 0xc4ceb9fe1a85ec53u;
    h ^= h >> 29;
  }
  return h;
}

void put(std::vector<std::uint8_t>& out, const void* data, std::size_t size) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  out.insert(out.end(), p, p + size);
}
template <class T>
void put(std::vector<std::uint8_t>& out, T value) {
  put(out, &value, sizeof value);
}
void putText(std::vector<std::uint8_t>& out, std::string_view text) {
  put(out, static_cast<std::uint32_t>(text.size()));
  put(out, text.data(), text.size());
}

// Reads the index; every read is checked against its end.
class IndexReader {
 public:
  explicit IndexReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  template <class T>
  bool get(T& value) {
    if (bytes_.size() - at_ < sizeof value) return false;
    std::memcpy(&value, bytes_.data() + at_, sizeof value);
    at_ += sizeof value;
    return true;
  }
  bool getText(std::string& text) {
    std::uint32_t size = 0;
    if (!get(size) || bytes_.size() - at_ < size) return false;
    text.assign(reinterpret_cast<const char*>(bytes_.data() + at_), size);
    at_ += size;
    return true;
  }
  bool atEnd() const { return at_ == bytes_.size(); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

std::string lastError() { return std::strerror(errno); }

// Files written aside by runs that were killed before renaming them: gone
// once the process named in them is, or once they are old (the process
// number may have been given to another program since).
void removeStaleAsides(const std::filesystem::path& folder) {
  std::error_code ec;
  const auto now = std::filesystem::file_time_type::clock::now();
  const std::string prefix = std::string(PictureStore::kFileName) + ".";
  for (const auto& item : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = item.path().filename().string();
    if (!name.starts_with(prefix) || !name.ends_with(".new")) continue;
    const std::string number = name.substr(prefix.size(), name.size() - prefix.size() - 4);
    pid_t pid = 0;
    const auto [end, parseError] = std::from_chars(number.data(), number.data() + number.size(), pid);
    const bool gone = parseError == std::errc{} && end == number.data() + number.size() && pid > 0 &&
                      ::kill(pid, 0) != 0 && errno == ESRCH;
    std::error_code timeError;
    const auto time = item.last_write_time(timeError);
    if (gone || (!timeError && now - time > kStaleAside)) std::filesystem::remove(item.path(), timeError);
  }
}

}  // namespace

// An open file. Pictures are copied out of it when read, never handed out
// in place: a file mapped into memory would kill the game (SIGBUS) the
// moment another program truncated or rewrote it. The file's size and
// modification time are noted when it is taken up, and a file found changed
// since is treated as damaged.
class PictureStore::File {
 public:
  explicit File(int fd) : fd_(fd) {}
  ~File() {
    if (fd_ >= 0) ::close(fd_);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Notes the file as it is now; false for anything but a regular file.
  bool note() {
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) return false;
    size_ = static_cast<std::uint64_t>(st.st_size);
    modified_ = st.st_mtim;
    return true;
  }
  std::uint64_t size() const { return size_; }
  // False once anything changed the file since note().
  bool unchanged() const {
    struct stat st {};
    return ::fstat(fd_, &st) == 0 && static_cast<std::uint64_t>(st.st_size) == size_ &&
           st.st_mtim.tv_sec == modified_.tv_sec && st.st_mtim.tv_nsec == modified_.tv_nsec;
  }

  // Exactly out.size() bytes from the offset, or false.
  bool readAt(std::uint64_t offset, std::span<std::uint8_t> out) const {
    while (!out.empty()) {
      const ssize_t got = ::pread(fd_, out.data(), out.size(), static_cast<off_t>(offset));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      out = out.subspan(static_cast<std::size_t>(got));
      offset += static_cast<std::uint64_t>(got);
    }
    return true;
  }
  bool writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) const {
    while (!bytes.empty()) {
      const ssize_t put = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return false;
      bytes = bytes.subspan(static_cast<std::size_t>(put));
      offset += static_cast<std::uint64_t>(put);
    }
    return true;
  }
  // A picture's bytes copied out, checked against its checksum; empty when
  // they cannot be read or are not what was written. The memory is read
  // into as it comes from the system, without clearing it first.
  Bytes copy(std::uint64_t offset, std::uint64_t size, std::uint64_t checksum) const {
    if (offset > size_ || size_ - offset < size) return {};
    const auto n = static_cast<std::size_t>(size);
    std::shared_ptr<std::uint8_t[]> bytes = std::make_shared_for_overwrite<std::uint8_t[]>(n);
    if (!readAt(offset, {bytes.get(), n}) || checksumOf({bytes.get(), n}) != checksum) return {};
    const std::span<const std::uint8_t> view(bytes.get(), n);
    return {view, std::move(bytes)};
  }
  int fd() const { return fd_; }

 private:
  int fd_;
  std::uint64_t size_ = 0;
  timespec modified_{};
};

struct PictureStore::Entry {
  Stored shape;
  std::uint64_t serial = 0;
  std::uint32_t generation = 0;  // the save that last found it in use
  bool usedThisRun = false;
  std::uint64_t order = 0;  // of first use in this run
  // In file_ once written there.
  std::uint64_t offset = 0, size = 0, checksum = 0;
  // Made in this run and not yet in file_.
  Bytes pending;
};

struct PictureStore::SaveJob {
  struct Item {
    std::string key;
    std::uint64_t serial = 0;
    Stored shape;
    std::uint32_t generation = 0;
    std::uint64_t order = 0;
    std::uint64_t offset = 0, size = 0, checksum = 0;
    Bytes pending;
  };
  std::filesystem::path folder;
  std::string maker;
  std::size_t budget = 0;
  std::uint32_t generation = 0;
  std::shared_ptr<const File> old;
  std::vector<Item> items;
};

struct PictureStore::Saved {
  struct Written {
    std::uint64_t serial = 0;
    std::uint32_t generation = 0;
    std::uint64_t offset = 0, size = 0, checksum = 0;
  };
  bool ok = false;
  std::string error;
  std::shared_ptr<const File> file;
  std::uint32_t generation = 0;
  std::vector<std::uint64_t> considered;  // serials of every picture the save looked at
  std::vector<Written> written;
  int damaged = 0;  // pictures of the old file found damaged while copying
};

PictureStore::PictureStore(std::filesystem::path folder, Log& log, std::size_t budgetBytes)
    : folder_(std::move(folder)), log_(log), budget_(budgetBytes) {
  if (!enabled()) return;
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  maker_ = ec ? std::string("unknown") : fileStamp(self);
  // Killed saves leave a file as large as the cache behind.
  removeStaleAsides(folder_);
  open();
}

PictureStore::~PictureStore() {
  try {
    flush();
  } catch (...) {
    // Keeping pictures is only ever a speed-up.
  }
}

std::string PictureStore::fileStamp(const std::filesystem::path& path) {
  std::error_code sizeError, timeError;
  const auto size = std::filesystem::file_size(path, sizeError);
  const auto time = std::filesystem::last_write_time(path, timeError);
  if (sizeError || timeError) return path.string() + "|missing";
  return path.string() + "|" + std::to_string(size) + "|" + std::to_string(time.time_since_epoch().count());
}

void PictureStore::open() {
  const std::filesystem::path path = folder_ / kFileName;
  // Non-blocking: a pipe under the name must not hold up the start.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return;  // none yet
  auto file = std::make_shared<File>(fd);
  auto ignore = [&](std::string_view why) {
    log_.warning("the picture cache " + path.string() + " " + std::string(why) + "; its pictures are made again");
  };
  if (!file->note()) return ignore("is not a regular file");
  if (file->size() < kHeaderBytes) return ignore("is truncated");
  std::uint8_t header[kHeaderBytes];
  if (!file->readAt(0, header)) return ignore("cannot be read");
  if (std::memcmp(header, kMagic, sizeof kMagic) != 0) return ignore("is not a picture cache");
  std::uint32_t format = 0, generation = 0;
  std::uint64_t indexOffset = 0, indexBytes = 0, indexChecksum = 0;
  std::memcpy(&format, header + 8, 4);
  std::memcpy(&generation, header + 12, 4);
  std::memcpy(&indexOffset, header + 16, 8);
  std::memcpy(&indexBytes, header + 24, 8);
  std::memcpy(&indexChecksum, header + 32, 8);
  if (format != kFormat) {
    log_.info("the picture cache " + path.string() + " is of another format; its pictures are made again");
    return;
  }
  if (indexOffset < kHeaderBytes || indexBytes > kLargestIndex || indexOffset > file->size() ||
      file->size() - indexOffset < indexBytes)
    return ignore("is truncated");
  std::vector<std::uint8_t> index(static_cast<std::size_t>(indexBytes));
  if (!file->readAt(indexOffset, index)) return ignore("is truncated");
  if (checksumOf(index) != indexChecksum) return ignore("is damaged");

  IndexReader in(index);
  std::string maker;
  std::uint32_t count = 0;
  if (!in.getText(maker) || !in.get(count)) return ignore("is damaged");
  if (maker != maker_) {
    log_.info("the picture cache " + path.string() + " was made by another build; its pictures are made again");
    return;
  }
  std::map<std::string, std::unique_ptr<Entry>, std::less<>> entries;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string key;
    auto e = std::make_unique<Entry>();
    std::uint8_t kind = 0;
    std::uint32_t width = 0, height = 0;
    if (!in.getText(key) || !in.get(kind) || !in.get(width) || !in.get(height) || !in.get(e->generation) ||
        !in.get(e->offset) || !in.get(e->size) || !in.get(e->checksum))
      return ignore("is damaged");
    if ((kind != static_cast<std::uint8_t>(Kind::Argb) && kind != static_cast<std::uint8_t>(Kind::Coverage)) ||
        width == 0 || height == 0 || width > 1u << 15 || height > 1u << 15)
      return ignore("is damaged");
    e->shape = {static_cast<Kind>(kind), static_cast<int>(width), static_cast<int>(height)};
    if (e->size != expectedBytes(e->shape) || e->offset < kHeaderBytes || e->offset > indexOffset ||
        indexOffset - e->offset < e->size)
      return ignore("is damaged");
    e->serial = nextSerial_++;
    entries.insert_or_assign(std::move(key), std::move(e));
  }
  if (!in.atEnd()) return ignore("is damaged");
  entries_ = std::move(entries);
  file_ = std::move(file);
  generation_ = generation;
}

std::optional<PictureStore::Stored> PictureStore::find(std::string_view key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  Entry& e = *it->second;
  if (!e.usedThisRun) {
    e.usedThisRun = true;
    e.order = ++useOrder_;
  }
  return e.shape;
}

PictureStore::Bytes PictureStore::read(std::string_view key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return {};
  Entry& e = *it->second;
  if (e.pending) return e.pending;
  if (!file_) {
    entries_.erase(it);
    return {};
  }
  // Another program wrote into the file or cut it short: none of its
  // pictures can be trusted any more, and the next save writes a new file.
  if (!file_->unchanged()) {
    log_.warning("the picture cache " + (folder_ / kFileName).string() +
                 " was changed by another program; its pictures are made again");
    damageReported_ = true;
    std::erase_if(entries_, [](const auto& item) { return !item.second->pending; });
    file_.reset();
    newestAt_ = frame_;
    return {};
  }
  if (auto ahead = readAhead_.find(key); ahead != readAhead_.end()) {
    Bytes bytes = std::move(ahead->second);
    readAhead_.erase(ahead);
    return bytes;
  }
  if (Bytes copied = file_->copy(e.offset, e.size, e.checksum)) return copied;
  if (!damageReported_) {
    damageReported_ = true;
    log_.warning("the picture cache " + (folder_ / kFileName).string() +
                 " holds a damaged picture; it is made again (said once)");
  }
  entries_.erase(it);
  return {};
}

void PictureStore::readAhead(std::span<const std::string> keys) {
  if (!file_ || keys.empty()) return;
  // Each picture on a line of the processor's cache.
  constexpr std::size_t kAlign = 64;
  struct Wanted {
    const std::string* key;
    const Entry* entry;
    std::size_t at;
  };
  std::vector<Wanted> wanted;
  std::size_t total = 0;
  for (const std::string& key : keys) {
    const auto it = entries_.find(key);
    if (it == entries_.end() || it->second->pending || readAhead_.contains(key)) continue;
    if (std::ranges::any_of(wanted, [&](const Wanted& w) { return *w.key == key; })) continue;
    wanted.push_back({&key, it->second.get(), total});
    total += (static_cast<std::size_t>(it->second->size) + kAlign - 1) / kAlign * kAlign;
  }
  if (wanted.size() < 2 || !file_->unchanged()) return;
  std::shared_ptr<FrameMemory> memory = FrameMemory::mapWithin(total);
  if (!memory) return;
  auto* base = static_cast<std::uint8_t*>(memory->data());
  for (const Wanted& w : wanted) {
    const Entry& e = *w.entry;
    if (e.offset > file_->size() || file_->size() - e.offset < e.size) continue;
    const std::span<std::uint8_t> bytes(base + w.at, static_cast<std::size_t>(e.size));
    if (file_->readAt(e.offset, bytes) && checksumOf(bytes) == e.checksum) readAhead_[*w.key] = {bytes, memory};
  }
}

bool PictureStore::takes(const std::string& key, const Stored& shape, std::size_t bytes) const {
  if (!enabled() || !writable_ || shape.width <= 0 || shape.height <= 0 || bytes != expectedBytes(shape)) return false;
  // Unsaved copies stay within the file's bound.
  return !entries_.contains(key) && pendingBytes() + bytes <= budget_;
}

void PictureStore::keep(std::string key, Stored shape, std::span<const std::uint8_t> bytes) {
  if (!takes(key, shape, bytes.size())) return;
  auto copy = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
  const std::span<const std::uint8_t> view(*copy);
  keepShared(std::move(key), shape, {view, std::move(copy)});
}

void PictureStore::keepShared(std::string key, Stored shape, Bytes bytes) {
  if (!bytes || !takes(key, shape, bytes.bytes.size())) return;
  auto e = std::make_unique<Entry>();
  e->shape = shape;
  e->serial = nextSerial_++;
  e->usedThisRun = true;
  e->order = ++useOrder_;
  e->pending = std::move(bytes);
  entries_.insert_or_assign(std::move(key), std::move(e));
  newestAt_ = frame_;
}

std::size_t PictureStore::pendingBytes() const {
  std::size_t sum = 0;
  for (const auto& [key, e] : entries_)
    if (e->pending) sum += e->pending.bytes.size();
  return sum;
}

void PictureStore::endFrame() {
  if (!enabled()) return;
  ++frame_;
  readAhead_.clear();
  if (saving_.valid() && saving_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) adopt(saving_.get());
  if (!saving_.valid() && writable_ && newestAt_ && frame_ - *newestAt_ >= kQuietFrames) startSave(false);
}

void PictureStore::saveInBackground() {
  if (!enabled()) return;
  if (saving_.valid() && saving_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) adopt(saving_.get());
  if (!saving_.valid() && writable_ && newestAt_) startSave(false);
}

void PictureStore::flush() {
  if (!enabled()) return;
  if (saving_.valid()) adopt(saving_.get());
  if (writable_ && newestAt_) startSave(true);
}

void PictureStore::startSave(bool wait) {
  newestAt_.reset();
  SaveJob job;
  job.folder = folder_;
  job.maker = maker_;
  job.budget = budget_;
  job.generation = generation_ + 1;
  job.old = file_;
  job.items.reserve(entries_.size());
  for (const auto& [key, e] : entries_) {
    SaveJob::Item item;
    item.key = key;
    item.serial = e->serial;
    item.shape = e->shape;
    // What this run used comes first, in the order it was first used (the
    // first frame's pictures first); then what earlier runs used.
    item.generation = e->usedThisRun ? job.generation : e->generation;
    item.order = e->usedThisRun ? e->order : e->offset;
    item.offset = e->offset;
    item.size = e->pending ? e->pending.bytes.size() : e->size;
    item.checksum = e->checksum;
    item.pending = e->pending;
    job.items.push_back(std::move(item));
  }
  if (!wait) {
    try {
      saving_ = std::async(std::launch::async, &PictureStore::write, std::move(job));
      return;
    } catch (const std::system_error&) {
      // No thread to be had: save here and now.
    }
  }
  adopt(write(std::move(job)));
}

std::unique_ptr<PictureStore::Saved> PictureStore::write(SaveJob job) {
  auto result = std::make_unique<Saved>();
  Saved& saved = *result;
  saved.generation = job.generation;
  for (const SaveJob::Item& item : job.items) saved.considered.push_back(item.serial);
  std::ranges::sort(job.items, [](const SaveJob::Item& a, const SaveJob::Item& b) {
    return a.generation != b.generation ? a.generation > b.generation : a.order < b.order;
  });

  std::error_code ec;
  std::filesystem::create_directories(job.folder, ec);
  if (ec) {
    saved.error = "the folder " + job.folder.string() + " cannot be made: " + ec.message();
    return result;
  }
  removeStaleAsides(job.folder);
  // A name of this process's own, so that two runs in one folder never
  // write into one file.
  const std::filesystem::path finalPath = job.folder / kFileName;
  const std::filesystem::path aside = job.folder / (std::string(kFileName) + "." + std::to_string(::getpid()) + ".new");
  const int fd = ::open(aside.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    saved.error = aside.string() + " cannot be made: " + lastError();
    return result;
  }
  auto out = std::make_shared<File>(fd);
  auto fail = [&](std::string why) {
    saved.error = aside.string() + " cannot be written: " + why;
    std::filesystem::remove(aside, ec);
    return std::move(result);
  };

  std::vector<std::uint8_t> index;
  putText(index, job.maker);
  const std::size_t countAt = index.size();
  put(index, std::uint32_t{0});  // the count, set below
  std::uint64_t at = kHeaderBytes;
  std::uint64_t budgetLeft = job.budget > kHeaderBytes + index.size() ? job.budget - kHeaderBytes - index.size() : 0;
  std::uint32_t count = 0;
  for (const SaveJob::Item& item : job.items) {
    const std::uint64_t indexCost = 4 + item.key.size() + 1 + 4 + 4 + 4 + 8 + 8 + 8;
    if (item.size + indexCost > budgetLeft) continue;  // dropped: the least recently used go first
    std::span<const std::uint8_t> bytes;
    Bytes copied;
    if (item.pending) {
      bytes = item.pending.bytes;
    } else if (job.old) {
      copied = job.old->copy(item.offset, item.size, item.checksum);
      if (!copied) {
        ++saved.damaged;
        continue;
      }
      bytes = copied.bytes;
    } else {
      continue;
    }
    const std::uint64_t checksum = item.pending ? checksumOf(bytes) : item.checksum;
    if (!out->writeAt(at, bytes)) return fail(lastError());
    putText(index, item.key);
    put(index, static_cast<std::uint8_t>(item.shape.kind));
    put(index, static_cast<std::uint32_t>(item.shape.width));
    put(index, static_cast<std::uint32_t>(item.shape.height));
    put(index, item.generation);
    put(index, at);
    put(index, item.size);
    put(index, checksum);
    saved.written.push_back({item.serial, item.generation, at, item.size, checksum});
    at += item.size;
    budgetLeft -= item.size + indexCost;
    ++count;
  }
  std::memcpy(index.data() + countAt, &count, sizeof count);

  std::uint8_t header[kHeaderBytes];
  const std::uint64_t indexBytes = index.size(), indexChecksum = checksumOf(index);
  std::memcpy(header, kMagic, sizeof kMagic);
  std::memcpy(header + 8, &kFormat, 4);
  std::memcpy(header + 12, &job.generation, 4);
  std::memcpy(header + 16, &at, 8);
  std::memcpy(header + 24, &indexBytes, 8);
  std::memcpy(header + 32, &indexChecksum, 8);
  if (!out->writeAt(at, index) || ::ftruncate(out->fd(), static_cast<off_t>(at + indexBytes)) != 0 ||
      !out->writeAt(0, header))
    return fail(lastError());
  if (!out->note()) return fail(lastError());
  std::filesystem::rename(aside, finalPath, ec);
  if (ec) return fail(ec.message());
  saved.ok = true;
  saved.file = std::move(out);
  return result;
}

void PictureStore::adopt(std::unique_ptr<Saved> result) {
  Saved& saved = *result;
  if (!saved.ok) {
    if (writable_)
      log_.warning("pictures cannot be kept for the next launch (" + saved.error + "); they are made on each launch");
    writable_ = false;
    std::erase_if(entries_, [](const auto& item) { return static_cast<bool>(item.second->pending); });
    return;
  }
  if (saved.damaged > 0 && !damageReported_) {
    damageReported_ = true;
    log_.warning("the picture cache " + (folder_ / kFileName).string() +
                 " held damaged pictures; they were left out (said once)");
  }
  std::unordered_map<std::uint64_t, const Saved::Written*> written;
  for (const Saved::Written& w : saved.written) written.emplace(w.serial, &w);
  const std::unordered_set<std::uint64_t> considered(saved.considered.begin(), saved.considered.end());
  std::erase_if(entries_, [&](auto& item) {
    Entry& e = *item.second;
    if (auto it = written.find(e.serial); it != written.end()) {
      e.generation = it->second->generation;
      e.offset = it->second->offset;
      e.size = it->second->size;
      e.checksum = it->second->checksum;
      e.pending = {};
      return false;
    }
    // Dropped for the bound, or damaged; what came after the save began waits for the next.
    return considered.contains(e.serial);
  });
  file_ = std::move(saved.file);
  generation_ = saved.generation;
}

}  // namespace eng
