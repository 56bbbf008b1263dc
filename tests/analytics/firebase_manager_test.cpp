/*
 * Checks that the manager holds events and user properties until the analytics service has
 * finished its start-up check, then delivers them in a fixed order. Initialize starts the check,
 * and the fake service keeps its completion until the test calls complete, so the state before and
 * after can both be examined. Sampling is applied before an event is held or sent, and parameters
 * are converted on the way to the service.
 */
#include "analytics/firebase_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/log.h"

namespace glyph {
namespace {

// Writes every call into one journal; the start-up check completes when the
// test says so.
class JournalService final : public eng::AnalyticsService {
 public:
  std::vector<std::string> journal;
  // Entry i belongs to the i-th event in the journal; user properties add nothing here.
  std::vector<std::vector<eng::EventParameter>> parameters;
  std::function<void(eng::DependencyStatus)> pendingCheck;
  int checks = 0;

  void checkDependencies(std::function<void(eng::DependencyStatus)> done) override {
    ++checks;
    pendingCheck = std::move(done);
  }
  void logEvent(std::string_view name, std::span<const eng::EventParameter> params) override {
    journal.push_back("event " + std::string(name));
    // The span is only a view of the caller's parameters, so they are copied to outlive the call.
    parameters.emplace_back(params.begin(), params.end());
  }
  void setUserProperty(std::string_view name, std::string_view value) override {
    journal.push_back("property " + std::string(name) + "=" + std::string(value));
  }
  // Empties the slot before running the completion, so a new check started from inside it would
  // not be overwritten. A check must be pending, since calling an empty function throws.
  void complete(eng::DependencyStatus status) { std::exchange(pendingCheck, {})(status); }
};

class FirebaseManagerTest : public ::testing::Test {
 protected:
  FirebaseManagerTest() { log.setEchoToStderr(false); }
  eng::Log log;
  JournalService service;
  // Sampled events draw 0.5: dropped at the default one percent.
  FirebaseManager firebase{&service, &log, LogPolicy({}, [] { return 0.5; })};
};

// Events and properties are logged alternately, but they are held in separate lists: both
// properties are delivered first, then the three events, with each list in its own order.
TEST_F(FirebaseManagerTest, HoldsEverythingUntilReadyThenCallbacksPropertiesEventsInOrder) {
  firebase.LogEvent("first");
  firebase.SetUserProperty("utm_source", "fb");
  firebase.LogEvent("second");
  firebase.SetUserProperty("utm_medium", "cpc");
  firebase.LogEvent("third");
  // A waiting callback that logs re-enters the locks it is called under.
  firebase.Initialize([&](bool ok) {
    service.journal.push_back(std::string("callback ") + (ok ? "true" : "false"));
    firebase.LogEvent("from_callback");
  });
  // The check is still pending, so this second call must join it and not start another.
  firebase.Initialize();
  EXPECT_EQ(service.checks, 1);
  EXPECT_TRUE(service.journal.empty());
  EXPECT_EQ(firebase.cachedEvents().size(), 3u);
  EXPECT_EQ(firebase.cachedUserProperties().size(), 2u);

  service.complete(eng::DependencyStatus::Available);
  firebase.LogEvent("after");
  // "from_callback" comes before the held entries because waiting callbacks run before the lists
  // are emptied, and the manager already sends directly by then.
  EXPECT_EQ(service.journal, (std::vector<std::string>{"callback true", "event from_callback", "property utm_source=fb",
                                                       "property utm_medium=cpc", "event first", "event second",
                                                       "event third", "event after"}));
  EXPECT_TRUE(firebase.cachedEvents().empty());

  bool answered = false;
  firebase.Initialize([&](bool ok) { answered = ok; });
  // Once the check is done, Initialize answers within the call itself, without asking the service
  // again.
  EXPECT_TRUE(answered);
  EXPECT_EQ(service.checks, 1);
}

// A failed check changes only what callbacks hear. The held event is still delivered, later events
// are sent at once, and a callback given after the check hears false too.
TEST_F(FirebaseManagerTest, UnavailableServiceStillTakesEventsButCallbacksHearFalse) {
  firebase.LogEvent("early");
  std::vector<bool> answers;
  firebase.Initialize([&](bool ok) { answers.push_back(ok); });
  service.complete(eng::DependencyStatus::UnavailableMissing);
  firebase.LogEvent("late");
  firebase.Initialize([&](bool ok) { answers.push_back(ok); });
  EXPECT_EQ(answers, (std::vector<bool>{false, false}));
  EXPECT_EQ(service.journal, (std::vector<std::string>{"event early", "event late"}));
}

TEST_F(FirebaseManagerTest, SampledOutEventIsNeitherHeldNorSent) {
  // This event is sampled, and the fixture's draw of 0.5 is far above the one percent that is
  // kept. The empty list shows that it is dropped before being held, and the second call shows the
  // same for direct sending.
  firebase.LogEvent("ad_load_failed");
  EXPECT_TRUE(firebase.cachedEvents().empty());
  firebase.Initialize();
  service.complete(eng::DependencyStatus::Available);
  firebase.LogEvent("ad_load_failed");
  EXPECT_TRUE(service.journal.empty());
}

TEST_F(FirebaseManagerTest, ParametersAreConvertedAndKeepTheirOrder) {
  firebase.Initialize();
  service.complete(eng::DependencyStatus::Available);
  firebase.LogEvent("typed", EventParams{{"stage", 3},
                                         {"time", 1.5f},
                                         {"big", std::int64_t{1} << 40},
                                         {"ratio", 0.25},
                                         {"mode", "daily"},
                                         {"won", true},
                                         {"lost", false}});
  ASSERT_EQ(service.parameters.size(), 1u);
  const auto& p = service.parameters[0];
  // Integers become 64-bit and floats become doubles, while bools turn into the texts "True" and
  // "False".
  const std::vector<eng::EventParameter> expected = {{"stage", std::int64_t{3}},
                                                     {"time", 1.5},
                                                     {"big", std::int64_t{1} << 40},
                                                     {"ratio", 0.25},
                                                     {"mode", "daily"},
                                                     {"won", "True"},
                                                     {"lost", "False"}};
  // Stops the test on a length mismatch, because the loop indexes both vectors by the size of p.
  ASSERT_EQ(p.size(), expected.size());
  for (std::size_t i = 0; i < p.size(); ++i) {
    EXPECT_EQ(p[i].name, expected[i].name);
    EXPECT_EQ(p[i].value, expected[i].value) << p[i].name;
  }
  // A float is widened exactly, not through its text.
  EXPECT_EQ(FirebaseManager::convert(EventParams{{"f", 0.1f}})[0].value, eng::EventValue(static_cast<double>(0.1f)));
}

// With a null service there is nothing to run the check, so the manager never becomes initialized
// and the event stays in the list with its attributes unconverted. The null log must be tolerated
// as well.
TEST(FirebaseManagerWithoutService, HoldsEventsAndNeverDelivers) {
  FirebaseManager firebase(nullptr, nullptr);
  firebase.Initialize();
  firebase.LogEvent("kept", EventParams{{"level", 1}});
  ASSERT_EQ(firebase.cachedEvents().size(), 1u);
  EXPECT_EQ(firebase.cachedEvents()[0].attributes, (EventParams{{"level", 1}}));
  EXPECT_FALSE(firebase.initialized());
}

}  // namespace
}  // namespace glyph
