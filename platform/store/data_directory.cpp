/*
 * Chooses the root folder and creates it on request. resolve takes a non-empty override as it is;
 * otherwise defaultRoot tries XDG_DATA_HOME, then HOME, then the password database, and last the
 * working directory. Choosing a path creates nothing; that waits for ensureExists.
 */
#include "platform/store/data_directory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

namespace eng {
namespace {

std::filesystem::path homeFromPasswordFile() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf answers -1 when the system states no limit, hence the fallback size.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry gives 0 with found left null, so both are checked. pw_dir points into
  // buffer and is copied into the returned path before buffer goes.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir) {
    return found->pw_dir;
  }
  return {};
}

}  // namespace

DataDirectory DataDirectory::resolve(const std::optional<std::filesystem::path>& override) {
  if (override && !override->empty()) return DataDirectory(*override);
  return DataDirectory(defaultRoot([](const char* name) { return std::getenv(name); }));
}

std::filesystem::path DataDirectory::defaultRoot(const Environment& environment) {
  if (const char* xdg = environment("XDG_DATA_HOME"); xdg && std::filesystem::path(xdg).is_absolute()) {
    return std::filesystem::path(xdg) / kAppFolder;
  }
  std::filesystem::path home;
  if (const char* value = environment("HOME"); value && *value) home = value;
  if (home.empty()) home = homeFromPasswordFile();
  // With no home at all (a bare service account), the working directory.
  if (home.empty()) return std::filesystem::path(".") / kAppFolder;
  return home / ".local" / "share" / kAppFolder;
}

bool DataDirectory::ensureExists(Log& log) const {
  std::error_code ec;
  if (std::filesystem::is_directory(root_, ec)) return true;
  std::filesystem::create_directories(root_, ec);
  // A separate code keeps the reason from create_directories for the message. Asking again whether
  // the directory exists also accepts one that another process made in the meantime.
  std::error_code probe;
  if (std::filesystem::is_directory(root_, probe)) return true;
  log.error("data directory " + root_.string() +
            " cannot be created: " + (ec ? ec.message() : std::string("a file is in the way")));
  return false;
}

}  // namespace eng
