#include "platform/os/desktop_os.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <random>
#include <set>

#include "platform/os/install_id.h"
#include "platform/os/reachability.h"
#include "platform/os/spawn.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

using testing::TempDir;

TEST(InstallId, UuidsAreVersion4AndDistinct) {
  // A fixed seed makes the 200 identifiers the same in each run, so a failure can be repeated.
  std::mt19937_64 random(7);
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    std::string id = makeUuidV4(random);
    ASSERT_TRUE(isUuid(id)) << id;
    // The groups have 8, 4, 4, 4 and 12 digits with dashes between, which puts the version digit
    // at index 14 and the variant digit, one of 8, 9, a or b, at index 19.
    EXPECT_EQ(id[14], '4') << id;
    EXPECT_NE(std::string_view("89ab").find(id[19]), std::string_view::npos) << id;
    EXPECT_TRUE(seen.insert(id).second);
  }
  // Has the right length, 36, but no dashes, so checking the length is not enough.
  EXPECT_FALSE(isUuid("0123456789abcdef0123456789abcdef0123"));
}

TEST(InstallId, KeptAcrossRunsAndReplacedWhenDamaged) {
  TempDir dir;
  Log log;
  // The folder "sub" has not been made here, so storing the identifier includes creating its
  // directory.
  std::filesystem::path file = dir.path() / "sub" / "device_id";
  std::string first = loadOrCreateInstallId(file, log);
  EXPECT_TRUE(isUuid(first));
  // The same value twice proves that it was stored; a valid identifier alone could have been made
  // up on the spot.
  EXPECT_EQ(loadOrCreateInstallId(file, log), first);

  std::ofstream(file, std::ios::trunc) << "not an id\n";
  std::string replaced = loadOrCreateInstallId(file, log);
  EXPECT_TRUE(isUuid(replaced));
  EXPECT_NE(replaced, first);
  EXPECT_EQ(loadOrCreateInstallId(file, log), replaced);
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".new")) << "the file written aside is renamed over";
}

TEST(InstallId, UnwritablePlaceStillGivesAnIdAndSaysSo) {
  TempDir dir;
  // A regular file in the place of a directory makes the path impossible for each user, root
  // included, which permission bits would not.
  std::ofstream(dir.path() / "plain") << "a file, not a directory";
  Log log;
  log.setEchoToStderr(false);
  LogCapture capture(log);
  EXPECT_TRUE(isUuid(loadOrCreateInstallId(dir.path() / "plain" / "device_id", log)));
  EXPECT_TRUE(capture.contains("for this run only"));
}

TEST(Reachability, AnyLiveNonLoopbackInterfaceWithAnAddressCounts) {
  struct Case {
    std::vector<InterfaceFacts> interfaces;
    // The three flags are up, loopback and has an address. An interface counts with the first and
    // last set and the middle one clear, and one such interface is enough, even next to a loopback
    // one.
    Reachability expected;
  } cases[] = {
      {{}, Reachability::NotReachable},
      {{{true, true, true}}, Reachability::NotReachable},    // loopback only
      {{{false, false, true}}, Reachability::NotReachable},  // down
      {{{true, false, false}}, Reachability::NotReachable},  // no address
      {{{true, true, true}, {true, false, true}}, Reachability::ViaLocalArea},
  };
  for (const Case& c : cases) EXPECT_EQ(classifyInterfaces(c.interfaces), c.expected);
}

TEST(Spawn, PassesTheTextAsOneArgumentWithoutAShell) {
  TempDir dir;
  Log log;
  // Would create "injected" if a shell ever saw the text.
  std::string target = (dir.path() / "a b; touch injected $(touch injected2)").string();
  std::optional<pid_t> child = spawnProgram("touch", {target}, log);
  ASSERT_TRUE(child);
  int status = 0;
  // Waits for the child to end before looking for its file, and collects it so that no zombie
  // stays behind.
  ASSERT_EQ(waitpid(*child, &status, 0), *child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // A file with the full name, spaces and semicolon included, shows that the text arrived as a
  // single argument.
  EXPECT_TRUE(std::filesystem::exists(target));
  EXPECT_FALSE(std::filesystem::exists("injected"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "injected2"));
}

// Each test gets a fresh fixture and so an empty data directory, but the DesktopOs objects made
// within one test share it, as successive runs of the program would.
class DesktopOsTest : public ::testing::Test {
 protected:
  DesktopOsTest() { log_.setEchoToStderr(false); }

  DesktopOs make(const std::string& settingsJson) {
    std::ofstream(dir_.path() / "game.json") << settingsJson;
    Settings settings = Settings::load(dir_.path() / "game.json", dir_.path() / "none.json", log_);
    // Posted actions pile up in posted_ until the test runs them, so a test can see the state
    // before the answer.
    return DesktopOs(DesktopOs::Options::fromSettings(settings, dir_.path()), log_,
                     [this](std::function<void()> action) { posted_.push_back(std::move(action)); });
  }
  std::optional<AdvertisingIdAnswer> requestAdvertisingId(DesktopOs& os) {
    std::optional<AdvertisingIdAnswer> answer;
    EXPECT_TRUE(os.requestAdvertisingIdentifier([&](const AdvertisingIdAnswer& a) { answer = a; }));
    EXPECT_FALSE(answer) << "answered later, like a phone";
    // Takes the list out before running it: an action that posts another one then appends to the
    // emptied member, not to the vector being looped over.
    for (auto& action : std::exchange(posted_, {})) action();
    return answer;
  }

  TempDir dir_;
  Log log_;
  std::vector<std::function<void()>> posted_;
};

TEST_F(DesktopOsTest, FactsFromTheBuildAndTheSettings) {
  DesktopOs os = make(R"({"package_identifier": "com.glyph.puzzle"})");
  EXPECT_EQ(os.packageIdentifier(), "com.glyph.puzzle");
  EXPECT_EQ(os.appVersion(), buildAppVersion());
  EXPECT_FALSE(os.appVersion().empty());
  EXPECT_FALSE(os.deviceModel().empty());
  EXPECT_NE(os.operatingSystem().find(" ("), std::string::npos);
  EXPECT_TRUE(isUuid(os.deviceUniqueIdentifier()));
  EXPECT_EQ(os.platform(), OsPlatform::Other) << "the desktop is no phone unless the settings say so";
}

TEST_F(DesktopOsTest, ARunMayActAsEitherPhoneSystem) {
  EXPECT_EQ(make(R"({"os_platform": "android"})").platform(), OsPlatform::Android);
  EXPECT_EQ(make(R"({"os_platform": "ios"})").platform(), OsPlatform::IPhone);
  // An unknown name falls back to Other rather than failing.
  EXPECT_EQ(make(R"({"os_platform": "windows"})").platform(), OsPlatform::Other);
}

TEST_F(DesktopOsTest, AdvertisingIdIsKeptInTheDataDirectory) {
  std::optional<AdvertisingIdAnswer> first;
  {
    DesktopOs os = make(R"({"tracking_enabled": true})");
    // The first object is gone before the second is made, so an equal identifier later on can only
    // come from the data directory.
    first = requestAdvertisingId(os);
  }
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->trackingEnabled);
  EXPECT_TRUE(isUuid(first->id));
  DesktopOs again = make(R"({"tracking_enabled": true})");
  EXPECT_EQ(requestAdvertisingId(again)->id, first->id);
  // The two identifiers are separate, so one cannot be derived from the other by simple equality.
  EXPECT_NE(again.deviceUniqueIdentifier(), first->id);
}

TEST_F(DesktopOsTest, TrackingTurnedOffOrNotTurnedOnGivesNoIdentifier) {
  // A missing setting counts as off, so tracking needs an explicit yes.
  for (const char* settings : {R"({"tracking_enabled": false})", "{}"}) {
    SCOPED_TRACE(settings);
    DesktopOs os = make(settings);
    std::optional<AdvertisingIdAnswer> answer = requestAdvertisingId(os);
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->trackingEnabled);
    EXPECT_TRUE(answer->id.empty());
    EXPECT_EQ(answer->error, "tracking disabled");
    // Refusing must not leave a trace either: no identifier is created and stored for later use.
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "advertising_id"));
  }
}

TEST_F(DesktopOsTest, MissingOpenerIsReportedNotFatal) {
  DesktopOs::Options options;
  options.dataDirectory = dir_.path();
  options.urlOpener = "glyph-no-such-program";
  DesktopOs os(options, log_, [](std::function<void()>) {});
  LogCapture capture(log_);
  // The failure comes back as a return value and a log line with the program's name; the caller
  // goes on running.
  EXPECT_FALSE(os.openUrl("https://example.com/"));
  EXPECT_TRUE(capture.contains("glyph-no-such-program"));
}

}  // namespace
}  // namespace eng
