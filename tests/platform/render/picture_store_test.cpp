// The picture store: what one run keeps, the next reads back byte for byte;
// whatever is wrong with the file is said once and costs only the speed-up.
#include "platform/render/picture_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "tests/support/temp_dir.h"

namespace eng {
namespace {

using Kind = PictureStore::Kind;

std::vector<std::uint8_t> pattern(std::size_t size, std::uint8_t seed) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 7 + i / 251);
  return bytes;
}

std::vector<std::uint8_t> copyOf(const PictureStore::Bytes& bytes) { return {bytes.bytes.begin(), bytes.bytes.end()}; }

class PictureStoreTest : public ::testing::Test {
 protected:
  PictureStoreTest() { log.setEchoToStderr(false); }

  std::filesystem::path file() const { return folder / std::string(PictureStore::kFileName); }
  // One run that keeps the two pictures below.
  void keepTwo() {
    PictureStore store(folder, log);
    store.keep("colour", {Kind::Argb, 3, 2}, colour);
    store.keep("shape", {Kind::Coverage, 37, 5}, shape);
  }
  void expectTwo(PictureStore& store) {
    ASSERT_TRUE(store.find("colour"));
    EXPECT_EQ(store.find("colour")->kind, Kind::Argb);
    EXPECT_EQ(store.find("colour")->width, 3);
    EXPECT_EQ(copyOf(store.read("colour")), colour);
    ASSERT_TRUE(store.find("shape"));
    EXPECT_EQ(store.find("shape")->kind, Kind::Coverage);
    EXPECT_EQ(store.find("shape")->height, 5);
    EXPECT_EQ(copyOf(store.read("shape")), shape);
  }
  std::vector<std::uint8_t> fileBytes() const {
    std::ifstream in(file(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void writeFile(const std::vector<std::uint8_t>& bytes) const {
    std::ofstream out(file(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  testing::TempDir temp;
  std::filesystem::path folder = temp / "cache";
  Log log;
  const std::vector<std::uint8_t> colour = pattern(3 * 2 * 4, 1);
  const std::vector<std::uint8_t> shape = pattern(37 * 5, 90);
};

TEST_F(PictureStoreTest, WhatOneRunKeepsTheNextReadsBack) {
  keepTwo();
  ASSERT_TRUE(std::filesystem::exists(file())) << "written at the end of the run at the latest";
  PictureStore next(folder, log);
  expectTwo(next);
  EXPECT_FALSE(next.find("other"));
  EXPECT_FALSE(next.read("other"));

  // What the reading run adds is kept alongside, and the first two stay.
  next.keep("third", {Kind::Coverage, 2, 2}, std::vector<std::uint8_t>{1, 2, 3, 4});
  next.flush();
  PictureStore third(folder, log);
  expectTwo(third);
  EXPECT_EQ(copyOf(third.read("third")), (std::vector<std::uint8_t>{1, 2, 3, 4}));
}

TEST_F(PictureStoreTest, WithoutAFolderNothingIsKept) {
  PictureStore store({}, log);
  EXPECT_FALSE(store.enabled());
  store.keep("colour", {Kind::Argb, 3, 2}, colour);
  store.flush();
  EXPECT_FALSE(store.find("colour"));
}

TEST_F(PictureStoreTest, BytesThatDoNotFitTheirSizeAreNotKept) {
  {
    PictureStore store(folder, log);
    store.keep("short", {Kind::Argb, 3, 3}, colour);
    store.keep("empty", {Kind::Coverage, 0, 5}, {});
  }
  PictureStore next(folder, log);
  EXPECT_FALSE(next.find("short"));
  EXPECT_FALSE(next.find("empty"));
}

TEST_F(PictureStoreTest, NewPicturesAreSavedOnAWorkerOnceNoneHaveComeForAWhile) {
  PictureStore store(folder, log);
  store.keep("colour", {Kind::Argb, 3, 2}, colour);
  store.endFrame();
  EXPECT_FALSE(std::filesystem::exists(file())) << "not on the frame the picture came on";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!std::filesystem::exists(file()) && std::chrono::steady_clock::now() < deadline) {
    store.endFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(std::filesystem::exists(file()));
  // Taken up: reads now come from the new file, and nothing is left aside.
  for (int i = 0; i < 1000 && std::distance(std::filesystem::directory_iterator(folder), {}) > 1; ++i) {
    store.endFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(copyOf(store.read("colour")), colour);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

// At the end of a run the save starts at once, on the worker; what is kept
// meanwhile and the store's going still leave every picture in the file.
TEST_F(PictureStoreTest, ASaveStartedInTheBackgroundAtTheEndKeepsEverything) {
  {
    PictureStore store(folder, log);
    store.keep("colour", {Kind::Argb, 3, 2}, colour);
    store.saveInBackground();
    store.keep("shape", {Kind::Coverage, 37, 5}, shape);
    store.saveInBackground();  // the first may still be under way
  }
  PictureStore next(folder, log);
  expectTwo(next);
}

// Each way a file can be wrong, and whether its pictures' shapes still look
// fine until their bytes are read (a damaged picture, not a damaged index).
struct Damage {
  const char* name;
  std::function<void(std::vector<std::uint8_t>&)> apply;
  bool foundUntilRead;
};

TEST_F(PictureStoreTest, ADamagedOrForeignFileIsIgnoredWithOneLineAndRemade) {
  const Damage damages[] = {
      {"empty", [](auto& f) { f.clear(); }, false},
      {"cut in the header", [](auto& f) { f.resize(12); }, false},
      {"cut in half", [](auto& f) { f.resize(f.size() / 2); }, false},
      {"last byte lost", [](auto& f) { f.pop_back(); }, false},
      {"not a picture cache", [](auto& f) { f = pattern(f.size(), 3); }, false},
      {"another format", [](auto& f) { f[8] ^= 0x40; }, false},
      {"index changed", [](auto& f) { f[f.size() - 3] ^= 0x01; }, false},
      {"a picture changed", [](auto& f) { f[40 + 5] ^= 0x10; }, true},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    std::filesystem::remove_all(folder);
    keepTwo();
    std::vector<std::uint8_t> bytes = fileBytes();
    damage.apply(bytes);
    writeFile(bytes);

    LogCapture capture(log);
    {
      PictureStore store(folder, log);
      EXPECT_EQ(store.find("colour").has_value(), damage.foundUntilRead);
      EXPECT_FALSE(store.read("colour")) << "damaged bytes are never served";
      EXPECT_FALSE(store.find("colour")) << "and forgotten";
      EXPECT_FALSE(store.read("colour"));
      store.keep("colour", {Kind::Argb, 3, 2}, colour);
      if (!damage.foundUntilRead) store.keep("shape", {Kind::Coverage, 37, 5}, shape);
      EXPECT_EQ(copyOf(store.read("colour")), colour) << "remade, it is served at once";
    }
    EXPECT_EQ(capture.lines().size(), 1u) << "one line about it";
    capture.clear();
    PictureStore repaired(folder, log);
    expectTwo(repaired);
    EXPECT_TRUE(capture.lines().empty()) << "the next run finds the file whole again";
  }
}

// Another program writes into the file while the game runs. Pictures handed
// out before stay whole (they are the game's own copies: a mapped file cut
// short would kill the game on the next draw), and the changed file counts
// as damaged: nothing more is read from it, and the next save remakes it.
TEST_F(PictureStoreTest, AFileChangedDuringTheRunIsDamagedAndRemade) {
  struct Change {
    const char* name;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"truncated to nothing", [this] { std::filesystem::resize_file(file(), 0); }},
      {"truncated to half", [this] { std::filesystem::resize_file(file(), std::filesystem::file_size(file()) / 2); }},
      {"the same bytes copied over it",
       [this] {
         const auto time = std::filesystem::last_write_time(file());
         writeFile(fileBytes());
         // A copy made later than the file was written, whatever the clock's step.
         std::filesystem::last_write_time(file(), time + std::chrono::seconds(1));
       }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    std::filesystem::remove_all(folder);
    keepTwo();
    LogCapture capture(log);
    {
      PictureStore store(folder, log);
      ASSERT_TRUE(store.find("colour"));
      const PictureStore::Bytes inUse = store.read("colour");
      ASSERT_TRUE(inUse);
      change.apply();
      EXPECT_EQ(copyOf(inUse), colour) << "what is drawn does not depend on the file";
      EXPECT_TRUE(store.find("shape"));
      EXPECT_FALSE(store.read("shape")) << "nothing more comes from a changed file";
      EXPECT_FALSE(store.find("colour")) << "its pictures are forgotten";
      store.keep("colour", {Kind::Argb, 3, 2}, colour);
      store.keep("shape", {Kind::Coverage, 37, 5}, shape);
    }
    EXPECT_EQ(capture.count("changed by another program"), 1u);
    PictureStore next(folder, log);
    expectTwo(next);
  }
}

// Pictures read ahead for a frame are served as reading them one at a time
// serves them, and what is wrong with them is found as it would be.
TEST_F(PictureStoreTest, PicturesReadAheadAreServedAndCheckedAsReadOneAtATime) {
  const struct {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> damage;  // to the file before the run
    std::function<void()> change;                            // to the file after reading ahead
    bool colour, shape;                                      // served
    std::size_t lines;
  } cases[] = {
      {"whole", {}, {}, true, true, 0},
      {"a picture damaged", [](auto& f) { f[40 + 5] ^= 0x10; }, {}, false, true, 1},
      {"the file changed since", {}, [this] { std::filesystem::resize_file(file(), 0); }, false, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(folder);
    keepTwo();
    if (c.damage) {
      std::vector<std::uint8_t> bytes = fileBytes();
      c.damage(bytes);
      writeFile(bytes);
    }
    LogCapture capture(log);
    PictureStore store(folder, log);
    const std::string keys[] = {"colour", "other", "shape", "colour"};
    store.readAhead(keys);
    if (c.change) c.change();
    EXPECT_EQ(copyOf(store.read("colour")), c.colour ? colour : std::vector<std::uint8_t>{});
    EXPECT_EQ(copyOf(store.read("shape")), c.shape ? shape : std::vector<std::uint8_t>{});
    EXPECT_FALSE(store.read("other"));
    EXPECT_EQ(capture.lines().size(), c.lines);
  }
}

// Nothing under the file's name may hold up the start.
TEST_F(PictureStoreTest, APipeInPlaceOfTheFileIsIgnoredAtOnce) {
  std::filesystem::create_directories(folder);
  ASSERT_EQ(::mkfifo(file().c_str(), 0644), 0);
  LogCapture capture(log);
  {
    PictureStore store(folder, log);
    EXPECT_FALSE(store.find("colour"));
    store.keep("colour", {Kind::Argb, 3, 2}, colour);
    store.keep("shape", {Kind::Coverage, 37, 5}, shape);
  }
  EXPECT_EQ(capture.count("is not a regular file"), 1u);
  PictureStore next(folder, log);
  expectTwo(next);
}

// A killed save leaves a file as large as the cache, named after its process.
TEST_F(PictureStoreTest, FilesLeftAsideByKilledSavesAreRemovedAtStart) {
  // Process numbers stay below the system's bound: none runs under it.
  long gone = 0;
  std::ifstream("/proc/sys/kernel/pid_max") >> gone;
  ASSERT_GT(gone, 1);
  std::filesystem::create_directories(folder);
  auto aside = [&](long pid) {
    return folder / (std::string(PictureStore::kFileName) + "." + std::to_string(pid) + ".new");
  };
  std::ofstream(aside(gone)) << "left by a killed run";
  std::ofstream(aside(::getppid())) << "a save under way in a running process";

  PictureStore store(folder, log);
  EXPECT_FALSE(std::filesystem::exists(aside(gone)));
  EXPECT_TRUE(std::filesystem::exists(aside(::getppid())));
}

TEST_F(PictureStoreTest, TheFileStaysWithinItsBoundDroppingWhatWasUsedLeastRecently) {
  const std::size_t picture = 64 * 64;
  // Room for three pictures and their index entries, not four.
  const std::size_t budget = 3 * picture + 400;
  auto keep = [&](PictureStore& store, const char* key) {
    store.keep(key, {Kind::Coverage, 64, 64}, pattern(picture, static_cast<std::uint8_t>(key[0])));
  };
  {
    PictureStore first(folder, log, budget);
    keep(first, "a");
    keep(first, "b");
    keep(first, "c");
  }
  {
    PictureStore second(folder, log, budget);
    EXPECT_TRUE(second.find("b") && second.read("b"));  // used again
    keep(second, "d");
  }
  EXPECT_LE(std::filesystem::file_size(file()), budget);
  PictureStore third(folder, log, budget);
  EXPECT_TRUE(third.find("b"));
  EXPECT_TRUE(third.find("d"));
  EXPECT_EQ(third.find("a").has_value() + third.find("c").has_value(), 1) << "one of the unused ones is dropped";
  EXPECT_EQ(copyOf(third.read("d")), pattern(picture, 'd'));
}

TEST_F(PictureStoreTest, AFolderThatCannotBeMadeCostsOnlyTheSpeedUp) {
  std::ofstream(temp / "a file") << "in the way";
  LogCapture capture(log);
  {
    PictureStore store(temp / "a file" / "cache", log);
    store.keep("colour", {Kind::Argb, 3, 2}, colour);
    store.flush();
    store.keep("shape", {Kind::Coverage, 37, 5}, shape);
  }
  EXPECT_EQ(capture.count("cannot be kept"), 1u) << "said once, and not tried again in the run";
}

// Writes that fail part of the way, as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    oldSignal_ = ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, oldSignal_);
  }

 private:
  rlimit old_{};
  sighandler_t oldSignal_;
};

TEST_F(PictureStoreTest, AFullDiskLeavesTheLastGoodFileAndNoHalfFile) {
  keepTwo();
  LogCapture capture(log);
  {
    PictureStore store(folder, log);
    EXPECT_TRUE(store.read("colour"));
    store.keep("large", {Kind::Coverage, 256, 256}, pattern(256 * 256, 5));
    const FileSizeLimit limit(4096);
    store.flush();
  }
  EXPECT_EQ(capture.count("cannot be kept"), 1u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "nothing left aside";
  PictureStore next(folder, log);
  expectTwo(next);
  EXPECT_FALSE(next.find("large"));
}

TEST(PictureStoreStamp, TellsFilesApartByPathSizeAndTime) {
  const testing::TempDir temp;
  const auto path = temp / "font.ttf";
  std::ofstream(path) << "abc";
  const std::string first = PictureStore::fileStamp(path);
  EXPECT_EQ(PictureStore::fileStamp(path), first);
  std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(1));
  EXPECT_NE(PictureStore::fileStamp(path), first);
  EXPECT_NE(PictureStore::fileStamp(temp / "other.ttf"), first);
  EXPECT_NE(PictureStore::fileStamp(temp / "other.ttf").find("missing"), std::string::npos);
}

}  // namespace
}  // namespace eng
