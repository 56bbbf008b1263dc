// What the game asks of the operating system: opening links, the locale, the
// device and app facts, the install's identifiers and internet reachability.
// DesktopOs answers on the desktop; FakeOs answers in tests.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/os/locale.h"

namespace eng {

enum class Reachability { NotReachable, ViaCarrierData, ViaLocalArea, Unknown };

// Which phone system the game runs as; store links differ between them.
enum class OsPlatform { Android, IPhone, Other };

// "android", "ios" or "other", as the settings spell them; Other for
// anything else.
OsPlatform osPlatformFromName(std::string_view name);

struct AdvertisingIdAnswer {
  std::string id;  // empty when tracking is not enabled
  bool trackingEnabled = false;
  std::string error;  // why there is no identifier
};

class OsServices {
 public:
  using AdvertisingIdCallback = std::function<void(const AdvertisingIdAnswer&)>;

  virtual ~OsServices() = default;

  // Hands the link to the system (browser, mail program, store). False when
  // the system could not be asked; whether anything opened is not known.
  virtual bool openUrl(std::string_view url) = 0;

  // Empty when the locale cannot be read.
  virtual std::optional<Locale> defaultLocale() const = 0;
  // The system language's English name ("English"), "Unknown" when unread.
  virtual std::string systemLanguageName() const = 0;

  virtual std::string deviceModel() const = 0;
  virtual std::string operatingSystem() const = 0;
  virtual std::string deviceUniqueIdentifier() const = 0;
  virtual std::string appVersion() const = 0;
  virtual std::string packageIdentifier() const = 0;
  virtual std::string productName() const = 0;

  virtual Reachability internetReachability() const = 0;
  virtual OsPlatform platform() const = 0;

  // Asks for the advertising identifier the way a phone does: false when the
  // platform does not take the request, else done is called later on the
  // main thread.
  virtual bool requestAdvertisingIdentifier(AdvertisingIdCallback done) = 0;

 protected:
  OsServices() = default;
  OsServices(const OsServices&) = default;
  OsServices& operator=(const OsServices&) = default;
};

}  // namespace eng
