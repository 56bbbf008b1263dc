/*
 * Answers the game's questions about the desktop from the environment, the kernel and files in the
 * data directory. The model and system text are read once in the constructor, while the two
 * identifiers are loaded on first request and then held in memory. Opening a link starts a child
 * process whose id stays in children_ until a later openUrl or the destructor collects it. The
 * advertising answer travels back through post_.
 */
#include "platform/os/desktop_os.h"

#include <sys/utsname.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "platform/os/install_id.h"
#include "platform/os/reachability.h"
#include "platform/os/spawn.h"

namespace eng {

std::string buildAppVersion() { return GLYPH_APP_VERSION; }
std::string buildProductName() { return GLYPH_PRODUCT_NAME; }

namespace {

// A file that is missing or cannot be opened gives an empty string, which readUname takes as the
// sign to fall back.
std::string firstLine(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  if (in) std::getline(in, line);
  return line;
}

struct UnameFacts {
  std::string model;
  std::string os;
};

UnameFacts readUname() {
  utsname names{};
  if (uname(&names) != 0) return {"unknown", "unknown"};
  // The board's product name is the nearest thing to a phone's model; many
  // machines and containers do not expose it.
  std::string model = firstLine("/sys/class/dmi/id/product_name");
  // Falls back to the architecture, for instance "x86_64".
  if (model.empty()) model = names.machine;
  // Reads like "Linux 6.1.0 (x86_64)".
  return {model, std::string(names.sysname) + " " + names.release + " (" + names.machine + ")"};
}

}  // namespace

DesktopOs::Options DesktopOs::Options::fromSettings(const Settings& settings, std::filesystem::path dataDirectory) {
  // The version, product name and opener are not settings: they keep the defaults of Options.
  Options options;
  options.dataDirectory = std::move(dataDirectory);
  options.packageIdentifier = settings.getString("package_identifier");
  options.trackingEnabled = settings.getBool("tracking_enabled", false);
  options.platform = osPlatformFromName(settings.getString("os_platform", "other"));
  return options;
}

DesktopOs::DesktopOs(Options options, Log& log, std::function<void(std::function<void()>)> postToMain)
    : options_(std::move(options)), log_(log), post_(std::move(postToMain)) {
  UnameFacts facts = readUname();
  model_ = std::move(facts.model);
  osText_ = std::move(facts.os);
}

DesktopOs::~DesktopOs() { reapFinished(); }

bool DesktopOs::openUrl(std::string_view url) {
  reapFinished();
  std::optional<pid_t> child = spawnProgram(options_.urlOpener, {std::string(url)}, log_);
  if (!child) return false;
  children_.push_back(*child);
  return true;
}

// With WNOHANG, waitpid gives 0 while the child still runs, and only then is its id kept. A
// finished child gives its own id and an unknown one -1, so both leave the list. Nothing here
// waits for a browser to close.
void DesktopOs::reapFinished() {
  std::erase_if(children_, [](pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) != 0;
  });
}

std::optional<Locale> DesktopOs::defaultLocale() const {
  return processLocale([](const char* name) { return std::getenv(name); });
}

std::string DesktopOs::systemLanguageName() const {
  std::optional<Locale> locale = defaultLocale();
  return locale ? languageName(locale->language) : "Unknown";
}

std::string DesktopOs::deviceUniqueIdentifier() const {
  // Holding the value also keeps the answer the same for the whole run when the file could not be
  // written.
  if (deviceId_.empty()) deviceId_ = loadOrCreateInstallId(options_.dataDirectory / "device_id", log_);
  return deviceId_;
}

Reachability DesktopOs::internetReachability() const { return machineReachability(); }

bool DesktopOs::requestAdvertisingIdentifier(AdvertisingIdCallback done) {
  AdvertisingIdAnswer answer;
  if (options_.trackingEnabled) {
    if (advertisingId_.empty()) {
      advertisingId_ = loadOrCreateInstallId(options_.dataDirectory / "advertising_id", log_);
    }
    answer.id = advertisingId_;
    answer.trackingEnabled = true;
  } else {
    answer.error = "tracking disabled";
  }
  // The refusal takes this route as well, so the caller gets true and learns of disabled tracking
  // from the answer's error. The action owns its callback and answer and does not touch this
  // object.
  post_([done = std::move(done), answer = std::move(answer)] { done(answer); });
  return true;
}

}  // namespace eng
