/*
 * Checks the list of open dialogs that the back key closes from the newest down. Showing a dialog
 * stores an enrolment together with a close callback; closeNewest runs the callback of the top
 * entry and returns its name, or an empty string when nothing is open. Dropping, replacing or
 * destroying the enrolment takes the dialog off the list without calling back.
 */
#include "platform/ui/open_dialogs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace eng {
namespace {

// A dialog as the game's pages are: it enrols when shown and lets go when
// its own close runs.
struct Dialog {
  explicit Dialog(std::string n) : name(std::move(n)) {}
  std::string name;
  OpenDialogs::Enrolment enrolment;
  int closes = 0;
  void show(OpenDialogs& dialogs) {
    // The callback holds this, so a dialog must stay at its address while enrolled.
    enrolment = dialogs.opened(name, [this] { close(); });
  }
  void close() {
    ++closes;
    enrolment = {};
  }
};

TEST(OpenDialogs, TheBackKeyClosesTheNewestDialogOnlyAndNothingOnceAllAreClosed) {
  OpenDialogs dialogs;
  Dialog settings("settings"), prompt("rating");
  settings.show(dialogs);
  prompt.show(dialogs);
  EXPECT_EQ(dialogs.newest(), "rating");

  EXPECT_EQ(dialogs.closeNewest(), "rating");
  EXPECT_EQ(prompt.closes, 1);
  EXPECT_EQ(settings.closes, 0);
  EXPECT_EQ(dialogs.closeNewest(), "settings");
  EXPECT_EQ(settings.closes, 1);

  EXPECT_EQ(dialogs.closeNewest(), "");
  EXPECT_EQ(dialogs.count(), 0u);
  EXPECT_EQ(settings.closes + prompt.closes, 2);
}

TEST(OpenDialogs, ADialogClosedByItsOwnButtonOrGoneIsNoLongerClosedByTheBackKey) {
  OpenDialogs dialogs;
  Dialog settings("settings");
  settings.show(dialogs);
  {
    Dialog ad("ad");
    ad.show(dialogs);
    settings.close();  // its own close button, while the ad is on top
    EXPECT_EQ(dialogs.count(), 1u);
  }  // the ad goes away without closing
  EXPECT_EQ(dialogs.count(), 0u);
  EXPECT_EQ(dialogs.closeNewest(), "");
  EXPECT_EQ(settings.closes, 1);
}

// opened() runs before the assignment drops the old enrolment, so letting go of the old one must
// not remove the new entry. The count stays 2.
TEST(OpenDialogs, ShowingAnOpenDialogAgainMovesItToTheTop) {
  OpenDialogs dialogs;
  Dialog settings("settings"), prompt("rating");
  settings.show(dialogs);
  prompt.show(dialogs);
  settings.show(dialogs);
  EXPECT_EQ(dialogs.count(), 2u);
  EXPECT_EQ(dialogs.closeNewest(), "settings");
  EXPECT_EQ(dialogs.closeNewest(), "rating");
}

TEST(OpenDialogs, ACloseThatOpensAnotherDialogLeavesThatOneOpen) {
  OpenDialogs dialogs;
  Dialog next("next");
  // This callback never drops its own enrolment, so closeNewest itself has to take the entry off,
  // and without touching the one added meanwhile.
  auto first = dialogs.opened("first", [&] { next.show(dialogs); });
  EXPECT_EQ(dialogs.closeNewest(), "first");
  EXPECT_FALSE(first.active());
  EXPECT_EQ(dialogs.newest(), "next");
}

TEST(OpenDialogs, EnrolmentsMayOutliveTheListAndCopiesAreNotOpen) {
  OpenDialogs::Enrolment kept;
  {
    OpenDialogs dialogs;
    kept = dialogs.opened("settings", [] {});
    EXPECT_TRUE(kept.active());
    // A copy does not enrol a second time, so the count stays 1.
    const OpenDialogs::Enrolment copy(kept);
    EXPECT_FALSE(copy.active());
    EXPECT_EQ(dialogs.count(), 1u);
  }
  EXPECT_FALSE(kept.active());
  kept = {};  // no list to leave: nothing happens
}

}  // namespace
}  // namespace eng
