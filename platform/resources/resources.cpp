/*
 * Turns resource paths into files under one root and reads them. The lookups end in findIn, which
 * refuses a path that isValidPath does not accept and then tries the extensions in order. locate
 * adds the log lines, and the calls for each kind of content go through it with their own
 * extensions.
 */
#include "platform/resources/resources.h"

#include "platform/base/regular_file.h"
#include "platform/resources/json_text.h"

namespace eng {

Resources::Resources(std::filesystem::path root, Log& log) : root_(std::move(root)), log_(log) {}

bool Resources::isValidPath(std::string_view path) {
  // Backslash and colon are refused on every platform, since Windows takes them as a separator and
  // a drive mark. A zero byte would cut the name short in system calls.
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find('\0') != std::string_view::npos || path.find(':') != std::string_view::npos)
    return false;
  std::size_t start = 0;
  // The <= lets the loop run once more after a trailing slash: "a/" then yields an empty last part
  // and is refused.
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::string_view part = path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

std::optional<std::filesystem::path> Resources::find(std::string_view path,
                                                     std::span<const std::string_view> extensions) const {
  return findIn(root_, path, extensions);
}

std::optional<std::filesystem::path> Resources::findIn(const std::filesystem::path& root, std::string_view path,
                                                       std::span<const std::string_view> extensions) {
  if (!isValidPath(path)) return std::nullopt;
  // Going through u8string makes the bytes count as UTF-8 whatever the local code page. The path
  // is known to be relative here; an absolute one would replace root in the join.
  const std::filesystem::path base = root / std::filesystem::path(std::u8string(path.begin(), path.end()));
  std::error_code ec;
  for (std::string_view ext : extensions) {
    std::filesystem::path candidate = base;
    // Appended, not replaced: "level.1" with ".json" looks for "level.1.json".
    candidate += std::string(ext);
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  if (std::filesystem::is_regular_file(base, ec)) return base;
  return std::nullopt;
}

std::optional<std::filesystem::path> Resources::locate(std::string_view path,
                                                       std::span<const std::string_view> extensions,
                                                       std::string_view kind) const {
  // find checks the path again; testing it here first gives a bad path its own log line instead of
  // "missing".
  if (!isValidPath(path)) {
    log_.warning("resource path rejected (must stay inside the assets): \"" + std::string(path) + "\"");
    return std::nullopt;
  }
  auto file = find(path, extensions);
  if (!file) log_.warning("missing " + std::string(kind) + " resource: " + std::string(path));
  return file;
}

std::optional<std::string> Resources::readFile(const std::filesystem::path& file) {
  // Regular files only: a pipe or device under a content name would block
  // or never end.
  return readRegularFile(file).content;
}

std::optional<std::string> Resources::text(std::string_view path) const {
  auto file = locate(path, kTextExtensions, "text");
  if (!file) return std::nullopt;
  std::optional<std::string> content = readFile(*file);
  if (!content) log_.warning("unreadable text resource: " + std::string(path));
  return content;
}

std::optional<nlohmann::json> Resources::json(std::string_view path) const {
  auto file = locate(path, kJsonExtensions, "JSON");
  if (!file) return std::nullopt;
  // An unreadable file reads as empty, and so is reported as a syntax error.
  JsonSyntaxError error;
  auto doc = parseJson(readFile(*file).value_or(std::string()), error);
  if (!doc)
    log_.warning("JSON resource " + std::string(path) + " line " + std::to_string(error.line) + ", column " +
                 std::to_string(error.column) + ": " + error.message);
  return doc;
}

std::optional<std::filesystem::path> Resources::imagePath(std::string_view path) const {
  return locate(path, kImageExtensions, "image");
}

std::optional<std::filesystem::path> Resources::soundPath(std::string_view path) const {
  return locate(path, kSoundExtensions, "sound");
}

std::optional<std::filesystem::path> Resources::clipPath(std::string_view path) const {
  return locate(path, kClipExtensions, "clip");
}

}  // namespace eng
