// For each adapter: what the network's callbacks become, as the mediation
// library hears them (unit notifications, with their texts) and as the
// video-state callback reports them, for the ways a load and a show go.
#include <gtest/gtest.h>

#include "tests/ads/adapter_fixture.h"

namespace glyph {
namespace {

using Heard = std::vector<std::string>;

// Load only requests the ad, LoadAndShow shows it once it is available, and ShowBanner calls the
// banner's own show without a request before it.
enum class Act { Load, LoadAndShow, ShowBanner };

// One row of the table. The expected list holds unit notifications and "state:" reports together,
// in the one order in which the fixture heard them.
struct AdapterCase {
  const char* name;
  AD_CHANNEL channel;
  AD_TYPE type;
  const char* network;   // whose sandbox the tweak goes to
  nlohmann::json tweak;  // laid over each kind of ad of that network
  Act act;
  Heard expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// AdapterCase. Failure messages then show the case's name instead of the raw bytes of the struct.
void PrintTo(const AdapterCase& c, std::ostream* os) { *os << c.name; }

// Starts from the predictable sandbox with the networks calling back on their own threads, then
// merges the tweak into each ad kind of the case's network. A merge patch replaces only the keys
// it names, so {"early_close": 1.0} leaves the other settings as they were.
nlohmann::json sandboxFor(const AdapterCase& c) {
  nlohmann::json doc = eng::adsim::testing::certainSandbox(/*ownThreads=*/true);
  for (auto& [kind, ad] : doc["networks"][c.network]["ads"].items()) ad.merge_patch(c.tweak);
  return doc;
}

class AdapterTable : public testing::AdapterTest, public ::testing::WithParamInterface<AdapterCase> {
 protected:
  // The base fixture needs its sandbox at construction, so the parameter is read in the
  // initializer list. That works because GetParam is static and GoogleTest sets the parameter
  // before it creates the fixture.
  AdapterTable() : AdapterTest(sandboxFor(GetParam())) {}
};

// An empty patch, which leaves the sandbox unchanged. These constants must stay above kCases,
// because objects in one source file are initialised in the order they are defined.
const nlohmann::json kFills = nlohmann::json::object();
const nlohmann::json kEarlyClose = {{"early_close", 1.0}};
const nlohmann::json kBreaks = {{"show_error", 1.0}};
// Makes every request fail with one given error. The code becomes a text key, since JSON object
// keys are strings: noFill(3) is {"fill": 0.0, "errors": {"3": 1}}.
nlohmann::json noFill(int code) { return {{"fill", 0.0}, {"errors", {{std::to_string(code), 1}}}}; }

// The networks differ for the same course of events, and the lists pin those differences down. A
// watched Google video reports its state on request, on load, on show and before the close, while
// the Pangle one reports none. A watched Audience video closes twice, but one that breaks on
// screen closes once. Error texts depend on the ad type too: code 20001 is "NoFill" for a Pangle
// interstitial and "20001:no ad" for its video.
const AdapterCase kCases[] = {
    {"GoogleVideoWatched",
     AD_CHANNEL::GOOGLE,
     AD_TYPE::VIDEO,
     "ggo",
     kFills,
     Act::LoadAndShow,
     {"state:0", "state:1", "loaded", "state:0", "impression", "reward", "state:0", "close"}},
    {"GoogleVideoNoFill",
     AD_CHANNEL::GOOGLE,
     AD_TYPE::VIDEO,
     "ggo",
     noFill(3),
     Act::Load,
     {"state:0", "state:0", "error:No fill: no ad to show for this request."}},
    {"GoogleVideoClosedEarly",
     AD_CHANNEL::GOOGLE,
     AD_TYPE::VIDEO,
     "ggo",
     kEarlyClose,
     Act::LoadAndShow,
     {"state:0", "state:1", "loaded", "state:0", "impression", "state:0", "close"}},
    {"GoogleInterstitial",
     AD_CHANNEL::GOOGLE,
     AD_TYPE::INTERSTITIAL,
     "ggo",
     kFills,
     Act::LoadAndShow,
     {"loaded", "impression", "close"}},
    {"GoogleInterstitialNetworkError",
     AD_CHANNEL::GOOGLE,
     AD_TYPE::INTERSTITIAL,
     "ggo",
     noFill(2),
     Act::Load,
     {"error:Network error: the request could not be sent."}},
    {"GoogleBanner", AD_CHANNEL::GOOGLE, AD_TYPE::BANNER, "ggo", kFills, Act::ShowBanner, {"loaded"}},
    {"AudienceVideoWatched",
     AD_CHANNEL::FACEBOOK,
     AD_TYPE::VIDEO,
     "fb",
     kFills,
     Act::LoadAndShow,
     {"state:1", "loaded", "state:0", "impression", "reward", "close", "close"}},
    {"AudienceVideoBreaksOnScreen",
     AD_CHANNEL::FACEBOOK,
     AD_TYPE::VIDEO,
     "fb",
     kBreaks,
     Act::LoadAndShow,
     {"state:1", "loaded", "state:0", "impression", "state:0", "close"}},
    {"AudienceVideoNoFill",
     AD_CHANNEL::FACEBOOK,
     AD_TYPE::VIDEO,
     "fb",
     noFill(1001),
     Act::Load,
     {"state:0", "error:No Fill"}},
    {"AudienceInterstitial",
     AD_CHANNEL::FACEBOOK,
     AD_TYPE::INTERSTITIAL,
     "fb",
     kFills,
     Act::LoadAndShow,
     {"loaded", "impression", "close", "close"}},
    // On screen from ShowBanner on; the banner shows once loaded.
    {"AudienceBanner", AD_CHANNEL::FACEBOOK, AD_TYPE::BANNER, "fb", kFills, Act::ShowBanner,
     {"loaded", "impression"}},
    {"AudienceBannerNoFill",
     AD_CHANNEL::FACEBOOK,
     AD_TYPE::BANNER,
     "fb",
     noFill(1001),
     Act::ShowBanner,
     {"error:No Fill"}},
    {"PangleInterstitial",
     AD_CHANNEL::TTADS,
     AD_TYPE::INTERSTITIAL,
     "tt",
     kFills,
     Act::LoadAndShow,
     {"loaded", "impression", "close"}},
    {"PangleInterstitialNoFill",
     AD_CHANNEL::TTADS,
     AD_TYPE::INTERSTITIAL,
     "tt",
     noFill(20001),
     Act::Load,
     {"error:NoFill"}},
    {"PangleInterstitialOtherError",
     AD_CHANNEL::TTADS,
     AD_TYPE::INTERSTITIAL,
     "tt",
     noFill(-2),
     Act::Load,
     {"error:-2:network error"}},
    {"PangleInterstitialVideoError",
     AD_CHANNEL::TTADS,
     AD_TYPE::INTERSTITIAL,
     "tt",
     kBreaks,
     Act::LoadAndShow,
     {"loaded", "impression", "error:show video Error"}},
    {"PangleVideoWatched",
     AD_CHANNEL::TTADS,
     AD_TYPE::VIDEO,
     "tt",
     kFills,
     Act::LoadAndShow,
     {"loaded", "impression", "reward", "close"}},
    {"PangleVideoNoFill", AD_CHANNEL::TTADS, AD_TYPE::VIDEO, "tt", noFill(20001), Act::Load, {"error:20001:no ad"}},
    {"PangleVideoError",
     AD_CHANNEL::TTADS,
     AD_TYPE::VIDEO,
     "tt",
     kBreaks,
     Act::LoadAndShow,
     {"loaded", "impression", "error:show-VideoError"}},
    {"EngineInterstitial",
     AD_CHANNEL::ENGINEADS,
     AD_TYPE::INTERSTITIAL,
     "engine",
     kFills,
     Act::LoadAndShow,
     {"loaded", "impression", "close"}},
    {"EngineVideoWatched",
     AD_CHANNEL::ENGINEADS,
     AD_TYPE::VIDEO,
     "engine",
     kFills,
     Act::LoadAndShow,
     {"loaded", "state:0", "impression", "reward", "close"}},
    {"EngineVideoSkipped",
     AD_CHANNEL::ENGINEADS,
     AD_TYPE::VIDEO,
     "engine",
     kEarlyClose,
     Act::LoadAndShow,
     {"loaded", "state:0", "impression", "close"}},
    {"EngineVideoBreaksOnScreen",
     AD_CHANNEL::ENGINEADS,
     AD_TYPE::VIDEO,
     "engine",
     kBreaks,
     Act::LoadAndShow,
     {"loaded", "state:0", "impression", "error:The video player failed", "close"}},
    {"EngineNoFill", AD_CHANNEL::ENGINEADS, AD_TYPE::VIDEO, "engine", noFill(1), Act::Load, {"error:NoFill"}},
    {"EngineInternalError",
     AD_CHANNEL::ENGINEADS,
     AD_TYPE::INTERSTITIAL,
     "engine",
     noFill(0),
     Act::Load,
     {"error:NotAvailable"}},
    {"EngineTimeOut",
     AD_CHANNEL::ENGINEADS,
     AD_TYPE::INTERSTITIAL,
     "engine",
     noFill(2),
     Act::Load,
     {"load time-out:timeout"}},
    {"EngineInvalidPlacement",
     AD_CHANNEL::ENGINEADS,
     AD_TYPE::INTERSTITIAL,
     "engine",
     noFill(3),
     Act::Load,
     {"error:Invalid placement id"}},
};

// Drives one unit through the case's act on the manual clock and compares everything heard with
// the row.
TEST_P(AdapterTable, TurnsTheNetworksCallbacksIntoTheLibrarysNotifications) {
  const AdapterCase& c = GetParam();
  ADUnitBase* unit = make(c.channel, c.type);
  ASSERT_TRUE(unit);
  if (c.act == Act::ShowBanner) {
    unit->ShowBanner();
  } else {
    unit->Request(false, -1);
  }
  // Sixty frames of simulated time, in which the load must finish or fail.
  step(1);
  if (c.act == Act::LoadAndShow) {
    // Stops the case here if the load failed, so Show is not called on a unit without an ad.
    ASSERT_TRUE(unit->isAvaiable());
    unit->Show();
    // Long enough for the ad to play, reward and close; a longer clip in the sandbox would need
    // more time here.
    step(13);
  }
  // Compares the whole sequence, so an extra, missing or reordered notification fails the case.
  EXPECT_EQ(heard, c.expected);
  // Whatever thread the network called back on, the library heard it on the main thread.
  EXPECT_FALSE(offMain);
  // Holds for every act: loads and banners never take the full screen, and a shown ad must have
  // left it by now.
  EXPECT_FALSE(sim->presenter().fullScreen());
}

// The case name becomes part of the test name, so it must be unique in the table and use only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Adapters, AdapterTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<AdapterCase>& c) { return c.param.name; });

}  // namespace
}  // namespace glyph
