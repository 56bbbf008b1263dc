/*
 * Builds a "mailto:" link from the device facts, opens it through the operating system and sets
 * the support id as the user property "s_id", so that the mail and the analytics carry the same
 * id.
 */
#include "analytics/support_mail.h"

#include "platform/base/log.h"
#include "platform/os/os_services.h"
#include "platform/sim/analytics_service.h"

namespace glyph {

namespace {

// Works byte by byte, so a character of several UTF-8 bytes becomes several escapes: "é" gives
// "%C3%A9".
std::string formEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : text) {
    // Without the unsigned type, bytes above 127 could be negative and index outside kHex.
    auto c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out.push_back(ch);
    } else if (c == ' ') {
      out.push_back('+');
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return out;
}

}  // namespace

SupportMail::SupportMail(eng::OsServices& os, eng::Log& log, eng::AnalyticsService* analytics)
    : os_(os), log_(log), analytics_(analytics) {}

std::string SupportMail::SupportId(std::string_view deviceId) { return std::string(deviceId.substr(0, 5)); }

std::string SupportMail::EscapeForMail(std::string_view text) {
  std::string encoded = formEncode(text);
  std::string out;
  out.reserve(encoded.size());
  for (char c : encoded) {
    // A "+" here can only stand for a space, since a plus sign in the text has already become
    // "%2B".
    if (c == '+') {
      out += "%20";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

void SupportMail::Send(std::string_view email) {
  std::string supportId = SupportId(os_.deviceUniqueIdentifier());
  std::string subject = "Feedback/Suggestion/" + os_.productName();
  std::string body =
      "Please Enter your message here\n\n\n\n\n~~~~~~~~\n\nPlease Do Not Modify This\n\nModel: " + os_.deviceModel() +
      "\n\nOS: " + os_.operatingSystem() + "\n\nLanguage: " + os_.systemLanguageName() +
      "\n\nSupport ID: " + supportId + "\n\n~~~~~~~~";
  std::string url =
      "mailto:" + std::string(email) + "?subject=" + EscapeForMail(subject) + "&body=" + EscapeForMail(body);
  log_.info(url);
  if (!os_.openUrl(url)) log_.warning("could not open the feedback mail");
  // Set even when the mail could not be opened.
  if (analytics_) analytics_->setUserProperty("s_id", supportId);
}

}  // namespace glyph
