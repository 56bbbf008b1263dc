// The feedback mail: opens the device's mail program with a prepared message
// that carries the device facts and a short support id, so that a player's
// report can be matched to the analytics of the same install.
#pragma once

#include <string>
#include <string_view>

namespace eng {
class AnalyticsService;
class Log;
class OsServices;
}  // namespace eng

namespace glyph {

class SupportMail {
 public:
  // analytics may be null (the "s_id" user property is then not set).
  SupportMail(eng::OsServices& os, eng::Log& log, eng::AnalyticsService* analytics);

  // email comes from the rating settings of the caller.
  void Send(std::string_view email);

  // The first five characters of the device identifier, or all of a shorter one.
  static std::string SupportId(std::string_view deviceId);
  // Form encoding (a space is "+"), then every "+" as "%20", which is what
  // mail programs decode reliably in a "mailto:" link.
  static std::string EscapeForMail(std::string_view text);

 private:
  eng::OsServices& os_;
  eng::Log& log_;
  eng::AnalyticsService* analytics_;
};

}  // namespace glyph
