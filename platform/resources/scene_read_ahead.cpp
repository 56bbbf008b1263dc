#include "platform/resources/scene_read_ahead.h"

#include <sys/stat.h>

#include <algorithm>
#include <system_error>

#include "platform/resources/resources.h"

namespace eng {

namespace {

// The loader refuses objects nested deeper; their includes are never read.
constexpr int kMaxDepth = 64;

// The included paths in the order the loader comes to them: an object's
// children before its own includes, a file's objects before its includes.
void findIncludes(const SceneValue& node, std::vector<std::string>& out, int depth) {
  if (!node.isObject() || depth > kMaxDepth) return;
  for (const char* list : {"objects", "children"})
    if (const SceneValue* objects = node.find(list); objects && objects->isList())
      for (const SceneValue& object : *objects) findIncludes(object, out, depth + 1);
  if (const SceneValue* includes = node.find("include"); includes && includes->isList())
    for (const SceneValue& path : *includes)
      if (path.isString() && Resources::isValidPath(path.string())) out.push_back(std::string(path.string()));
}

}  // namespace

SceneReadAhead::SceneReadAhead(std::filesystem::path root, std::string_view scene, unsigned workers)
    : root_(std::move(root)) {
  std::lock_guard lock(mutex_);
  if (Resources::isValidPath(scene)) enqueue(std::string(scene));
  try {
    for (unsigned i = 0; i < workers; ++i) workers_.emplace_back([this](std::stop_token stop) { work(stop); });
  } catch (const std::system_error&) {
    // Fewer threads than asked for still read everything; none reads nothing.
  }
  if (workers_.empty()) {
    for (auto& [path, entry] : entries_) entry.state = Entry::State::Unavailable;
    queue_.clear();
  }
}

SceneReadAhead::~SceneReadAhead() {
  // All asked to stop at once; each joins as the member goes, first of all.
  for (std::jthread& worker : workers_) worker.request_stop();
}

unsigned SceneReadAhead::defaultWorkers() {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  return std::clamp(cores - 1, 1u, 4u);
}

std::optional<SceneReadAhead::Taken> SceneReadAhead::take(std::string_view path) {
  std::unique_lock lock(mutex_);
  const auto it = entries_.find(path);
  if (it == entries_.end()) return std::nullopt;
  Entry& entry = it->second;
  done_.wait(lock, [&] { return entry.state != Entry::State::Queued; });
  if (entry.state != Entry::State::Ready) return std::nullopt;
  entry.state = Entry::State::Taken;
  Taken taken{it->first + ".json", std::move(entry.parsed)};
  if (taken.parsed.document)
    ++handedOut_;
  else if (allDone())
    work_.notify_all();
  lock.unlock();
  // Taken is final: no other thread touches the entry again.
  if (stampOf(entry.file) != entry.stamp) {
    if (taken.parsed.document) {
      std::vector<SceneDocument> stale;
      stale.push_back(std::move(*taken.parsed.document));
      dispose(std::move(stale));
    }
    return std::nullopt;
  }
  return taken;
}

void SceneReadAhead::waitUntilRead() {
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] {
    return std::none_of(entries_.begin(), entries_.end(),
                        [](const auto& each) { return each.second.state == Entry::State::Queued; });
  });
}

void SceneReadAhead::dispose(std::vector<SceneDocument> documents) {
  std::lock_guard lock(mutex_);
  if (workers_.empty() || workersEnded_) return;  // freed here, on the way out
  handedBack_ += documents.size();
  std::move(documents.begin(), documents.end(), std::back_inserter(disposal_));
  work_.notify_one();
}

void SceneReadAhead::waitUntilWorkersEnd() {
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return workersEnded_ || workers_.empty(); });
}

bool SceneReadAhead::allDone() const {
  return queue_.empty() && disposal_.empty() && handedBack_ >= handedOut_ &&
         std::none_of(entries_.begin(), entries_.end(), [](const auto& each) {
           return each.second.state == Entry::State::Queued || each.second.state == Entry::State::Ready;
         });
}

std::optional<SceneReadAhead::Stamp> SceneReadAhead::stampOf(const std::filesystem::path& file) {
  // One call for the kind, the time and the size: the loader asks for every
  // file it takes.
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return Stamp{info.st_mtim.tv_sec, info.st_mtim.tv_nsec, info.st_size};
}

std::filesystem::path SceneReadAhead::fileOf(std::string_view path) const {
  std::filesystem::path file = root_ / std::filesystem::path(std::u8string(path.begin(), path.end()));
  file += ".json";
  return file;
}

void SceneReadAhead::enqueue(std::string path) {
  const auto [it, added] = entries_.try_emplace(std::move(path));
  if (!added) return;  // read, or on its way
  queue_.push_back(it->first);
  work_.notify_one();
}

void SceneReadAhead::work(std::stop_token stop) {
  std::unique_lock lock(mutex_);
  while (work_.wait(lock, stop, [&] { return !queue_.empty() || !disposal_.empty() || allDone(); }) &&
         !stop.stop_requested()) {
    if (allDone()) {
      // The others wake to leave as well, and a test may be waiting.
      workersEnded_ = true;
      work_.notify_all();
      done_.notify_all();
      return;
    }
    if (queue_.empty()) {
      // Nothing to read: free what the loader is done with.
      std::vector<SceneDocument> documents = std::move(disposal_);
      disposal_.clear();
      lock.unlock();
      documents.clear();
      lock.lock();
      continue;
    }
    const std::string path = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    std::vector<std::string> includes;
    Entry done = read(path, includes);
    lock.lock();
    // Queued before the file is handed out: whoever takes it asks for them next.
    for (std::string& include : includes) enqueue(std::move(include));
    entries_.find(path)->second = std::move(done);
    done_.notify_all();
  }
}

SceneReadAhead::Entry SceneReadAhead::read(const std::string& path, std::vector<std::string>& includes) const {
  Entry entry;
  entry.state = Entry::State::Unavailable;
  try {
    entry.file = fileOf(path);
    // Stamped before reading: a change while it is read shows at take().
    const std::optional<Stamp> stamp = stampOf(entry.file);
    if (!stamp) return entry;
    const std::optional<std::string> text = Resources::readFile(entry.file);
    if (!text) return entry;
    entry.stamp = *stamp;
    entry.parsed.document = parseSceneDocument(*text, entry.parsed.syntax);
    if (entry.parsed.document) findIncludes(entry.parsed.document->root(), includes, 0);
    entry.state = Entry::State::Ready;
  } catch (const std::exception&) {
    // Out of memory, say: the loader reads the file itself and reports it.
    entry = Entry();
    entry.state = Entry::State::Unavailable;
    includes.clear();
  }
  return entry;
}

}  // namespace eng
