/*
 * Sends each line to standard error, a size-limited file and the registered sinks. One mutex
 * guards the settings, the file and the sink list, so a line is written whole even when several
 * threads log. LogCapture is a sink with its own lock and its own copy of the lines.
 */
#include "platform/base/log.h"

#include <algorithm>
#include <iostream>

#include "platform/base/control_escape.h"
#include "platform/base/numbered_files.h"

namespace eng {

std::string_view toString(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

void Log::write(LogLevel level, std::string_view text) {
  // Texts carry outside content (a server's answer): a line break in one
  // must not start a forged line of its own.
  LogLine line{level, escapeControlCharacters(text)};
  // The sinks are copied under the lock, so one that adds or removes sinks while running does not
  // disturb the loop below.
  std::vector<Sink> sinks;
  {
    std::lock_guard lock(mutex_);
    // One write a line: standard error is unbuffered.
    const std::string shown = "[" + std::string(toString(level)) + "] " + line.text + "\n";
    if (echo_) std::cerr << shown;
    if (file_.is_open()) {
      file_ << shown << std::flush;
      fileBytes_ += shown.size();
      // The size is checked after writing, so a line is never split between two files; the file
      // may pass the limit by that last line.
      if (fileBytes_ > kRotateBytes) rotateFile();
    }
    for (auto& entry : sinks_) sinks.push_back(entry.second);
  }
  // Sinks run outside the lock so that a sink may log in turn.
  for (auto& sink : sinks) sink(line);
}

void Log::setEchoToStderr(bool on) {
  std::lock_guard lock(mutex_);
  echo_ = on;
}

void Log::openFile(const std::filesystem::path& path) {
  bool failed = false;
  {
    std::lock_guard lock(mutex_);
    file_.close();
    filePath_ = path;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // A pipe under the name would block the start until someone read it.
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    // A path that does not exist yet passes this test and is created by the open below.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
      failed = true;
    } else {
      // For a new file the size query fails and sets ec, and counting starts from 0.
      const std::uintmax_t size = std::filesystem::file_size(path, ec);
      fileBytes_ = ec ? 0 : size;
      if (fileBytes_ > kRotateBytes)
        rotateFile();
      else
        file_.open(path, std::ios::app);
      failed = !file_.is_open();
    }
  }
  // The warning goes through write, which takes the same non-recursive mutex, so it has to wait
  // until the lock above is released.
  if (failed) warning("log file cannot be opened: " + path.string());
}

// The stream is closed before its file is moved, and the byte count restarts with the new file.
void Log::rotateFile() {
  file_.close();
  moveAside(filePath_, kKeptOldFiles);
  fileBytes_ = 0;
  file_.open(filePath_, std::ios::app);
}

// Handles count up from 1 and are not reused, so an old handle cannot remove a newer sink.
int Log::addSink(Sink sink) {
  std::lock_guard lock(mutex_);
  sinks_.emplace_back(nextSink_, std::move(sink));
  return nextSink_++;
}

void Log::removeSink(int handle) {
  std::lock_guard lock(mutex_);
  std::erase_if(sinks_, [handle](const auto& entry) { return entry.first == handle; });
}

LogCapture::LogCapture(Log& log) : log_(log) {
  handle_ = log_.addSink([this](const LogLine& line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
  });
}

LogCapture::~LogCapture() { log_.removeSink(handle_); }

std::vector<LogLine> LogCapture::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

bool LogCapture::contains(std::string_view fragment) const { return count(fragment) > 0; }

// Counts matching lines, not occurrences: a line holding the fragment twice adds one. The search
// sees the escaped text, so a line break has to be looked for as "\\n".
std::size_t LogCapture::count(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& line) {
    return line.text.find(fragment) != std::string::npos;
  }));
}

void LogCapture::clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace eng
