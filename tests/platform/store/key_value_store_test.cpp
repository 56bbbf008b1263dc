// The behaviour every key-value store shares, run against each implementation.
#include "platform/store/key_value_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <thread>

#include "platform/store/memory_store.h"
#include "platform/store/sqlite_store.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

// One implementation under test. The folder and log passed to make belong to the fixture and
// outlive the store.
struct StoreKind {
  const char* name;
  std::function<std::unique_ptr<KeyValueStore>(const std::filesystem::path& dir, Log& log)> make;
};

class KeyValueStoreTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  // The body runs after all members are built, so the log is already captured and messages from
  // opening the store are caught too.
  KeyValueStoreTest() {
    log_.setEchoToStderr(false);
    store_ = GetParam().make(dir_.path(), log_);
  }

  // The order matters: members are destroyed in reverse, so the store closes while its log and
  // folder still exist.
  testing::TempDir dir_;
  Log log_;
  LogCapture capture_{log_};
  std::unique_ptr<KeyValueStore> store_;
};

TEST_P(KeyValueStoreTest, EachTypeReadsBackWhatWasWritten) {
  // One key is written again and again, so overwriting is tested as well. The default 42 is not
  // among the values, so a lost write cannot pass.
  for (int value : {0, 1, -1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
    store_->setInt("int", value);
    EXPECT_EQ(store_->getInt("int", 42), value);
  }
  // 1e-40 lies below the smallest normal float, about 1.18e-38, and would read back as 0 if it
  // were flushed on the way.
  for (float value : {0.0f, -0.5f, 3.14159f, 1e-40f /* subnormal */, std::numeric_limits<float>::max(),
                      -std::numeric_limits<float>::infinity()}) {
    store_->setFloat("float", value);
    EXPECT_EQ(store_->getFloat("float", 42.0f), value);
  }
  // NaN never equals itself, so it needs its own check.
  store_->setFloat("float", std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(std::isnan(store_->getFloat("float", 42.0f)));
  // The length 10 is given because a string built from the bare literal would stop at the zero
  // byte after three characters. The store must keep what follows it.
  for (std::string value : {std::string(), std::string("2024-06-11"), std::string("caf\xc3\xa9 \xe2\x82\xac"),
                            std::string("nul\0inside", 10), std::string(100000, 'x'), std::string("{\"a\":[1,2]}")}) {
    store_->setString("string", value);
    EXPECT_EQ(store_->getString("string", "default"), value);
  }
  // Keys are compared exactly, so near-identical keys stay apart.
  store_->setInt("", 1);
  store_->setInt("Key", 2);
  store_->setInt("key", 3);
  store_->setInt("key ", 4);
  EXPECT_EQ(store_->getInt("", 0), 1);
  EXPECT_EQ(store_->getInt("Key", 0), 2);
  EXPECT_EQ(store_->getInt("key", 0), 3);
  EXPECT_EQ(store_->getInt("key ", 0), 4);
  EXPECT_TRUE(capture_.lines().empty());
}

TEST_P(KeyValueStoreTest, AbsentKeysAndOtherTypesAnswerTheDefault) {
  EXPECT_EQ(store_->getInt("special_levelid", -1), -1);
  EXPECT_EQ(store_->getFloat("ad_revenue_cache", 0.25f), 0.25f);
  EXPECT_EQ(store_->getString("uac_25_record", "none"), "none");

  store_->setInt("int", 7);
  store_->setFloat("float", 7.0f);
  store_->setString("string", "7");
  // Nothing is converted: the int 7 is not read as 7.0f, nor the text "7" as a number. The
  // defaults differ from 7, so a conversion would show.
  EXPECT_EQ(store_->getFloat("int", -1.0f), -1.0f);
  EXPECT_EQ(store_->getString("int", "d"), "d");
  EXPECT_EQ(store_->getInt("float", -1), -1);
  EXPECT_EQ(store_->getString("float", "d"), "d");
  EXPECT_EQ(store_->getInt("string", -1), -1);
  EXPECT_EQ(store_->getFloat("string", -1.0f), -1.0f);

  // Writing another type replaces the value and its type.
  store_->setString("int", "now text");
  EXPECT_EQ(store_->getInt("int", -1), -1);
  EXPECT_EQ(store_->getString("int", "d"), "now text");
}

TEST_P(KeyValueStoreTest, HasAndRemove) {
  EXPECT_FALSE(store_->has("campaign"));
  store_->setString("campaign", "");
  store_->setInt("glyph_music", 0);
  store_->setFloat("ad_revenue_cache", 0.0f);
  EXPECT_TRUE(store_->has("campaign"));  // an empty or zero value still counts
  EXPECT_TRUE(store_->has("glyph_music"));

  store_->remove("campaign");
  // Removing a key that was never written is allowed and leaves the other keys alone.
  store_->remove("never_written");
  EXPECT_FALSE(store_->has("campaign"));
  EXPECT_EQ(store_->getString("campaign", "absent"), "absent");
  EXPECT_TRUE(store_->has("glyph_music"));

  store_->removeAll();
  EXPECT_FALSE(store_->has("glyph_music"));
  EXPECT_FALSE(store_->has("ad_revenue_cache"));
  store_->setInt("glyph_music", 1);  // usable again afterwards
  store_->save();
  EXPECT_EQ(store_->getInt("glyph_music", 0), 1);
}

// The worker writes its own keys while this thread writes and reads a different one. A read here
// must return this thread's latest write however the two interleave.
TEST_P(KeyValueStoreTest, WorkerWritesDoNotDisturbTheMainThread) {
  constexpr int kCount = 300;
  std::thread worker([this] {
    for (int i = 0; i < kCount; ++i) store_->setString("worker" + std::to_string(i), std::to_string(i));
  });
  for (int i = 0; i < kCount; ++i) {
    store_->setInt("main", i);
    EXPECT_EQ(store_->getInt("main", -1), i);
  }
  // Without the join the reads below could overtake the worker's writes, and destroying a thread
  // that is still joinable ends the program.
  worker.join();
  for (int i = 0; i < kCount; ++i) EXPECT_EQ(store_->getString("worker" + std::to_string(i)), std::to_string(i));
}

// The tests above run once per row, with a new folder and store each time. MemoryStore uses
// neither argument.
INSTANTIATE_TEST_SUITE_P(
    Stores, KeyValueStoreTest,
    ::testing::Values(
        StoreKind{"Memory", [](const std::filesystem::path&, Log&) { return std::make_unique<MemoryStore>(); }},
        StoreKind{"Sqlite", [](const std::filesystem::path& dir,
                               Log& log) { return std::make_unique<SqliteStore>(dir / SqliteStore::kFileName, log); }},
        // Every call waits for an opening on a worker, from any thread.
        StoreKind{"SqliteOpenedInBackground",
                  [](const std::filesystem::path& dir, Log& log) {
                    return std::make_unique<SqliteStore>(dir / SqliteStore::kFileName, log, SqliteStore::Access::Write,
                                                         SqliteStore::Opening::InBackground);
                  }}),
    [](const ::testing::TestParamInfo<StoreKind>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace eng
