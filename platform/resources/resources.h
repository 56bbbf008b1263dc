// Packaged content by resource path: "Json/cfg/AdCfg" names the file
// assets/Json/cfg/AdCfg.json. Callers never see file names or extensions,
// and a missing resource answers "none" with a log line, never an error.
#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/base/log.h"

namespace eng {

class SceneReadAhead;

class Resources {
 public:
  // The extensions each kind of resource is looked up with, in order.
  static constexpr std::string_view kTextExtensions[] = {".json", ".txt"};
  static constexpr std::string_view kJsonExtensions[] = {".json"};
  static constexpr std::string_view kImageExtensions[] = {".png"};
  static constexpr std::string_view kSoundExtensions[] = {".wav", ".ogg"};
  static constexpr std::string_view kClipExtensions[] = {".ogv", ".mp4"};

  Resources(std::filesystem::path root, Log& log);

  const std::filesystem::path& root() const { return root_; }
  Log& log() const { return log_; }

  // The file's whole text.
  std::optional<std::string> text(std::string_view path) const;
  // The parsed document; a syntax error is logged with its line and column.
  std::optional<nlohmann::json> json(std::string_view path) const;
  // Images, sounds and clips are opened by whoever decodes them: these
  // answer the existing file.
  std::optional<std::filesystem::path> imagePath(std::string_view path) const;
  std::optional<std::filesystem::path> soundPath(std::string_view path) const;
  std::optional<std::filesystem::path> clipPath(std::string_view path) const;

  // The file for path with the first extension that exists (then the path as
  // written, for callers that name the extension themselves), or nullopt
  // with a log line. kind names the resource in that line ("text", "sound").
  std::optional<std::filesystem::path> locate(std::string_view path, std::span<const std::string_view> extensions,
                                              std::string_view kind) const;
  // The same without the log line, for optional content.
  std::optional<std::filesystem::path> find(std::string_view path, std::span<const std::string_view> extensions) const;
  // The same under any root, for code that reads ahead before the resources exist.
  static std::optional<std::filesystem::path> findIn(const std::filesystem::path& root, std::string_view path,
                                                     std::span<const std::string_view> extensions);
  // The whole content of a file found above, or nullopt when it cannot be read.
  static std::optional<std::string> readFile(const std::filesystem::path& file);

  // Scene files already being read and parsed on worker threads, which the
  // scene loader takes instead of reading them again; null when none.
  void useSceneReadAhead(std::shared_ptr<SceneReadAhead> readAhead) { readAhead_ = std::move(readAhead); }
  SceneReadAhead* sceneReadAhead() const { return readAhead_.get(); }

  // A resource path stays inside the root: relative, no "..", no empty or
  // backslash-separated parts.
  static bool isValidPath(std::string_view path);

 private:
  std::filesystem::path root_;
  Log& log_;
  std::shared_ptr<SceneReadAhead> readAhead_;
};

}  // namespace eng
