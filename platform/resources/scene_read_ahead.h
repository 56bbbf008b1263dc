// Reads and parses a scene file and every file it includes on worker
// threads, so that the scene loader, started later, finds them parsed: the
// program starts it before the engine and the graphics, whose start hides the
// work. Only reading and parsing happen here; every error is still the
// loader's to report, exactly as when it reads the files itself.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/resources/json_text.h"

namespace eng {

class SceneReadAhead {
 public:
  // A file as its parse left it.
  struct Parsed {
    std::optional<SceneDocument> document;  // empty after a syntax error
    JsonSyntaxError syntax;
  };
  struct Taken {
    std::string file;  // as the loader names it: "Scenes/game.json"
    Parsed parsed;
  };

  // Starts reading scene (a resource path such as "Scenes/game") under root
  // at once, then the files it includes, in the order they are found.
  SceneReadAhead(std::filesystem::path root, std::string_view scene, unsigned workers = defaultWorkers());
  // Stops the workers after the file each is on; what was not taken goes.
  ~SceneReadAhead();
  SceneReadAhead(const SceneReadAhead&) = delete;
  SceneReadAhead& operator=(const SceneReadAhead&) = delete;

  // One core stays with the caller. Two workers already have the game
  // scene's seventy-odd files parsed before the loader asks for them, yet
  // a whole start took longer with fewer than four (whole-process timing,
  // interleaved runs); more than four only cost processor time.
  static unsigned defaultWorkers();

  const std::filesystem::path& root() const { return root_; }

  // The scene file at path (a resource path, as includes write it) as read
  // ahead, waiting while a worker is still on it. Nullopt when it was not
  // read ahead (not included by the files read so far, or not a ".json"
  // file named without its extension), could not be read, was taken
  // already, or has changed or gone on disk since: the caller then reads it
  // itself, as it would without a read-ahead.
  std::optional<Taken> take(std::string_view path);

  // Waits until every file found so far is read: for callers that want the
  // work done before they go on (benchmarks, tests).
  void waitUntilRead();

  // Frees documents the caller is done with on a worker, off the caller's
  // thread (each is a few blocks of memory, handed back to the worker's
  // own pool).
  // Once every file read was taken and every document handed out has come
  // back this way, the workers end by themselves: waking and joining idle
  // threads at the program's end costs about a millisecond. Documents that
  // come after that are freed on the caller.
  void dispose(std::vector<SceneDocument> documents);
  // Waits until the workers have ended that way: for tests.
  void waitUntilWorkersEnd();

 private:
  // What a file looked like when it was read: a change shows as another
  // time or size.
  struct Stamp {
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;
    std::int64_t size = 0;
    friend bool operator==(const Stamp&, const Stamp&) = default;
  };
  // Nullopt unless file is a regular file.
  static std::optional<Stamp> stampOf(const std::filesystem::path& file);

  struct Entry {
    enum class State { Queued, Ready, Unavailable, Taken };
    State state = State::Queued;
    std::filesystem::path file;
    Parsed parsed;
    Stamp stamp;
  };

  std::filesystem::path fileOf(std::string_view path) const;
  // Queues a resource path once; the lock is held.
  void enqueue(std::string path);
  // Every file read and taken, every document back and freed: the workers
  // have nothing left to do, now or later. The lock is held.
  bool allDone() const;
  void work(std::stop_token stop);
  // Reads and parses one file, and finds the resource paths it includes;
  // runs without the lock.
  Entry read(const std::string& path, std::vector<std::string>& includes) const;

  const std::filesystem::path root_;
  std::mutex mutex_;
  std::condition_variable_any work_;                   // a file queued, documents to free, or stop
  std::condition_variable done_;                       // an entry left the Queued state
  std::map<std::string, Entry, std::less<>> entries_;  // by resource path
  std::deque<std::string> queue_;
  std::vector<SceneDocument> disposal_;
  std::size_t handedOut_ = 0;          // documents taken
  std::size_t handedBack_ = 0;         // documents given to dispose()
  bool workersEnded_ = false;          // nothing more could come, so they left
  std::vector<std::jthread> workers_;  // last: they stop before what they use goes
};

}  // namespace eng
