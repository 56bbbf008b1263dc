// The operating-system services of the desktop build: links open through
// xdg-open, the locale comes from the environment, the device facts from
// uname, the identifiers from files in the data directory and reachability
// from the network interfaces.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/os/os_services.h"
#include "platform/store/settings.h"

namespace eng {

// The app's facts fixed by the build.
std::string buildAppVersion();
std::string buildProductName();

class DesktopOs final : public OsServices {
 public:
  struct Options {
    std::filesystem::path dataDirectory;
    std::string packageIdentifier;            // from the settings
    bool trackingEnabled = false;             // from the settings
    OsPlatform platform = OsPlatform::Other;  // from the settings: a run may act as a phone
    std::string appVersion = buildAppVersion();
    std::string productName = buildProductName();
    std::string urlOpener = "xdg-open";

    // "package_identifier", "tracking_enabled" (off when absent: the
    // advertising identifier is only handed out when the settings say so)
    // and "os_platform" (other when absent).
    static Options fromSettings(const Settings& settings, std::filesystem::path dataDirectory);
  };

  DesktopOs(Options options, Log& log, std::function<void(std::function<void()>)> postToMain);
  ~DesktopOs() override;
  DesktopOs(const DesktopOs&) = delete;
  DesktopOs& operator=(const DesktopOs&) = delete;

  bool openUrl(std::string_view url) override;
  std::optional<Locale> defaultLocale() const override;
  std::string systemLanguageName() const override;
  std::string deviceModel() const override { return model_; }
  std::string operatingSystem() const override { return osText_; }
  std::string deviceUniqueIdentifier() const override;
  std::string appVersion() const override { return options_.appVersion; }
  std::string packageIdentifier() const override { return options_.packageIdentifier; }
  std::string productName() const override { return options_.productName; }
  Reachability internetReachability() const override;
  OsPlatform platform() const override { return options_.platform; }
  bool requestAdvertisingIdentifier(AdvertisingIdCallback done) override;

 private:
  void reapFinished();

  Options options_;
  Log& log_;
  std::function<void(std::function<void()>)> post_;
  std::string model_;
  std::string osText_;
  // Made on first use: a run that never asks writes no file.
  mutable std::string deviceId_;
  std::string advertisingId_;
  std::vector<pid_t> children_;
};

}  // namespace eng
