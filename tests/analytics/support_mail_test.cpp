/*
 * Checks how a support mail is put together, first through the two static helpers on literal text,
 * then through one full Send on a fake system whose opened address, log lines and analytics
 * records are compared.
 */
#include "analytics/support_mail.h"

#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/os/fake_os.h"
#include "platform/sim/recording_analytics.h"

namespace glyph {
namespace {

TEST(SupportMail, SupportIdIsTheFirstFiveCharacters) {
  // An id shorter than five characters comes back whole.
  EXPECT_EQ(SupportMail::SupportId("abc"), "abc");
  EXPECT_EQ(SupportMail::SupportId("0123456789"), "01234");
  EXPECT_EQ(SupportMail::SupportId(""), "");
}

TEST(SupportMail, EscapingNeverLeavesAPlus) {
  EXPECT_EQ(SupportMail::EscapeForMail("Glyph Puzzle Deluxe"), "Glyph%20Puzzle%20Deluxe");
  // In a mailto address a plus stands for itself, so a space has to become %20 and a real plus
  // %2B.
  EXPECT_EQ(SupportMail::EscapeForMail("a+b c/d\n"), "a%2Bb%20c%2Fd%0A");
}

TEST(SupportMail, OpensTheComposedMailAndSetsTheSupportId) {
  eng::FakeOs os;
  os.product = "Glyph Puzzle";
  os.model = "Pixel (Test)";
  os.osText = "Android 13";
  os.languageNameText = "German";
  os.deviceId = "abcdef123456";
  eng::Log log;
  log.setEchoToStderr(false);
  eng::LogCapture capture(log);
  eng::RecordingAnalytics analytics({}, [](std::function<void()>, float) {});

  SupportMail(os, log, &analytics).Send("help@glyph.test");

  ASSERT_EQ(os.openedUrls.size(), 1u);
  const std::string body =
      "Please%20Enter%20your%20message%20here%0A%0A%0A%0A%0A~~~~~~~~%0A%0APlease%20Do%20Not%20Modify%20This%0A%0A"
      "Model%3A%20Pixel%20%28Test%29%0A%0AOS%3A%20Android%2013%0A%0ALanguage%3A%20German%0A%0A"
      "Support%20ID%3A%20abcde%0A%0A~~~~~~~~";
  // The recipient's @ stays as it is, while the slashes of the subject are escaped.
  EXPECT_EQ(os.openedUrls[0], "mailto:help@glyph.test?subject=Feedback%2FSuggestion%2FGlyph%20Puzzle&body=" + body);
  EXPECT_TRUE(capture.contains(os.openedUrls[0]));
  // abcdef123456 is cut to abcde, the same id the mail body shows.
  EXPECT_EQ(analytics.lines(), std::vector<std::string>{R"({"kind":"user_property","name":"s_id","value":"abcde"})"});
}

}  // namespace
}  // namespace glyph
