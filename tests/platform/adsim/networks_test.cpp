// Each stand-in network's callbacks for the ways a load and a show can go.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <set>
#include <thread>

#include "platform/adsim/fb_ads.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_button.h"
#include "tests/platform/adsim/sandbox_fixture.h"

namespace eng::adsim {
namespace {

// What the callbacks said, and on which threads, from whichever thread.
class Heard {
 public:
  // Callers on a network's own thread and the test's thread share this object, so the event and
  // its thread are recorded together under one lock. The text is taken by value and moved in.
  void operator()(std::string event) {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
    threads_.insert(std::this_thread::get_id());
  }
  std::vector<std::string> events() {
    std::lock_guard lock(mutex_);
    return events_;
  }
  // Compares the whole set, so one call from another thread makes it false, and so does having
  // heard nothing yet.
  bool onlyOn(std::thread::id thread) {
    std::lock_guard lock(mutex_);
    return threads_ == std::set<std::thread::id>{thread};
  }
  // Drops the events but keeps the threads, so onlyOn() goes on judging everything heard since
  // construction.
  void clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> events_;
  std::set<std::thread::id> threads_;
};

using Events = std::vector<std::string>;

class NetworksTest : public testing::SandboxTest {
 protected:
  // Derived fixtures pass a different document. With the simulated viewer a show runs to its end
  // while run() moves the clock, with no taps from the test.
  explicit NetworksTest(nlohmann::json doc = testing::certainSandbox()) : SandboxTest(std::move(doc)) {
    sim->presenter().setViewer(AdPresenter::Viewer::Simulated);
  }
  // Rebuilds the whole simulation from a fresh certain sandbox with one value changed. Call it
  // before creating ads, as ads made earlier belong to the simulation it destroys. A second call
  // starts afresh and loses the first change, and callbacks go back to the main thread.
  void setBehaviour(const char* network, AdKind kind, const char* key, double value) {
    nlohmann::json doc = testing::certainSandbox();
    doc["networks"][network]["ads"][std::string(kindName(kind))][key] = value;
    // The old simulation goes before the new one is built on the same world, resources and clock,
    // so the two never share them.
    sim.reset();
    sim = std::make_unique<AdSimulation>(
        AdSimulation::Parts{engine.world(), engine.resources(), &engine.sound(), clock, engine.log()},
        AdSandbox::fromJson(doc, "test sandbox", engine.log()));
    // The viewer is set on the presenter of one simulation, so the choice made in the constructor
    // was lost with the old one.
    sim->presenter().setViewer(AdPresenter::Viewer::Simulated);
  }

  // Turns each callback into one line of text with its payload, so a single comparison of lists
  // checks order, codes and amounts together. The lambdas hold the fixture, which outlives the ads
  // local to a test body.
  void listen(GgoFullScreenAd& ad) {
    ad.onLoaded = [this] { heard("loaded"); };
    ad.onFailedToLoad = [this](const GgoAdError& e) { heard("failed " + std::to_string(e.code) + " " + e.message); };
    ad.onOpening = [this] { heard("opening"); };
    ad.onEarnedReward = [this](const GgoReward& r) { heard("reward " + r.type); };
    ad.onClosed = [this] { heard("closed"); };
    ad.onPaid = [this](const GgoAdValue& v) { heard("paid " + std::to_string(v.valueMicros) + " " + v.currencyCode); };
  }
  // Covers what the interstitial and the rewarded video have in common. A test that cares about
  // onComplete sets it on its own rewarded ad.
  void listen(FbFullScreenAd& ad) {
    ad.onLoaded = [this] { heard("loaded"); };
    ad.onError = [this](const FbAdError& e) { heard("error " + std::to_string(e.code) + " " + e.message); };
    ad.onImpression = [this] { heard("impression"); };
    ad.onClick = [this] { heard("click"); };
    ad.onClosed = [this] { heard("closed"); };
    ad.onActivityDestroyed = [this] { heard("destroyed"); };
  }
  // Returned by value for the test to hand to a video after it has loaded. The verify line carries
  // the answer, the amount and the name, as in "verify yes 1 reward".
  TtVideoAd::Listener ttListener() {
    TtVideoAd::Listener l;
    l.onShown = [this] { heard("shown"); };
    l.onBarClick = [this] { heard("bar click"); };
    l.onClose = [this] { heard("close"); };
    l.onVideoComplete = [this] { heard("complete"); };
    l.onSkipped = [this] { heard("skipped"); };
    l.onVideoError = [this] { heard("video error"); };
    l.onRewardVerify = [this](bool ok, int amount, const std::string& name) {
      heard("verify " + std::string(ok ? "yes " : "no ") + std::to_string(amount) + " " + name);
    };
    return l;
  }

  Heard heard;
};

TEST_F(NetworksTest, AGoogleRewardedAdWatchedThroughPaysRewardsAndCloses) {
  auto ad = sim->ggo().createRewarded("unit-r");
  listen(*ad);
  ad->load({});
  // 0.4 s is 24 frames, short of the half second every load takes. The 12 frames after it reach
  // 0.6 s, past the answer.
  run(0.4);
  EXPECT_TRUE(heard.events().empty());
  run(0.2);
  EXPECT_EQ(heard.events(), Events{"loaded"});
  EXPECT_TRUE(ad->isLoaded());
  ad->show();
  // The ad lasts 10 seconds, so 12 leave room for the reward and the close that follow its end.
  run(12);
  EXPECT_EQ(heard.events(), (Events{"loaded", "opening", "paid 2500 EUR", "reward reward", "closed"}));
  EXPECT_FALSE(ad->isLoaded());
  // This network is set to call back on "main", which here is the thread that steps the
  // simulation.
  EXPECT_TRUE(heard.onlyOn(std::this_thread::get_id()));
}

TEST_F(NetworksTest, AGoogleRewardedAdClosedEarlyGivesNoReward) {
  // A chance of 1.0 makes the early close certain. It must come before createRewarded(), since it
  // replaces the simulation.
  setBehaviour("ggo", AdKind::Rewarded, "early_close", 1.0);
  auto ad = sim->ggo().createRewarded("unit-r");
  listen(*ad);
  ad->load({});
  run(1);
  ad->show();
  run(12);
  // The payment is still reported, because it comes with the opening; only the reward is missing.
  EXPECT_EQ(heard.events(), (Events{"loaded", "opening", "paid 2500 EUR", "closed"}));
}

TEST_F(NetworksTest, NoFillAnswersEachNetworksOwnNoFillError) {
  // Changes the sandbox of the running simulation, so unlike setBehaviour() nothing is rebuilt and
  // ads may be created before or after it.
  sim->sandbox().setNoFill(true);
  auto ggo = sim->ggo().createInterstitial("unit-i");
  listen(*ggo);
  FbRewardedVideoAd fb(sim->context(), "fb-r");
  fb.onError = [this](const FbAdError& e) { heard("fb " + std::to_string(e.code) + " " + e.message); };
  auto loader = sim->tt().createLoader();
  TtAdLoader::LoadListener tt;
  tt.onError = [this](int code, const std::string& message) { heard("tt " + std::to_string(code) + " " + message); };
  // Recorded only so that an unexpected load would show up in the comparison and fail the test.
  tt.onLoaded = [this](std::shared_ptr<TtVideoAd>) { heard("tt loaded"); };
  struct EngineListener final : EngineAdsLoadListener {
    Heard& heard;
    explicit EngineListener(Heard& h) : heard(h) {}
    void onAdLoaded(const std::string& id) override { heard("engine loaded " + id); }
    void onAdFailedToLoad(const std::string& id, EngineAdsLoadError e, const std::string& message) override {
      heard("engine " + id + " " + std::to_string(static_cast<int>(e)) + " " + message);
    }
  };
  auto engineListener = std::make_shared<EngineListener>(heard);

  ggo->load({});
  fb.load();
  loader->loadRewardVideo({}, tt);
  sim->engineAds().load("rewardedVideo", engineListener);
  run(1);
  const Events events = heard.events();
  // The four networks answer within the same second and their order among themselves is not part
  // of the test, so a set compares what was said without it.
  const std::set<std::string> got(events.begin(), events.end());
  EXPECT_EQ(got,
            (std::set<std::string>{"failed 3 No fill: no ad to show for this request.", "fb 1001 No Fill",
                                   "tt 20001 no ad", "engine rewardedVideo 1 No ad available for this placement"}));
}

TEST_F(NetworksTest, AnAudienceNetworkVideoThatBreaksOnScreenSaysSoWhileShowing) {
  setBehaviour("fb", AdKind::Rewarded, "show_error", 1.0);
  FbRewardedVideoAd ad(sim->context(), "fb-r");
  listen(ad);
  // Added so that a completion would be noticed: the expected list has none, as a video that broke
  // was not watched through.
  ad.onComplete = [this] { heard("complete"); };
  ad.load();
  run(1);
  ASSERT_TRUE(ad.show());
  // Half a second into the show the ad is still up. The error arrives during the next second and
  // takes the ad off the screen.
  run(0.5);
  EXPECT_TRUE(sim->presenter().fullScreen());
  run(1);
  EXPECT_EQ(heard.events(), (Events{"loaded", "impression", "error 6001 Ad failed while showing"}));
  EXPECT_FALSE(sim->presenter().fullScreen());
}

TEST_F(NetworksTest, APangleRewardedVideoIsHandedOverLoadedAndReportsItsWholeShow) {
  auto loader = sim->tt().createLoader();
  std::shared_ptr<TtVideoAd> video;
  TtAdLoader::LoadListener l;
  // The loader hands the video over in its callback, so the test moves the pointer out to keep it
  // for the show.
  l.onLoaded = [&](std::shared_ptr<TtVideoAd> ad) {
    heard("loaded");
    video = std::move(ad);
  };
  l.onCached = [this] { heard("cached"); };
  // The reward asked for in the slot comes back in the verify callback as amount 1 and name
  // "reward".
  TtAdSlot slot;
  slot.rewardName = "reward";
  slot.rewardAmount = 1;
  loader->loadRewardVideo(slot, l);
  run(1);
  ASSERT_TRUE(video);
  // The show is reported to a listener on the video itself, apart from the load listener, so it is
  // set before show().
  video->setInteractionListener(ttListener());
  EXPECT_TRUE(video->show());
  run(12);
  EXPECT_EQ(heard.events(), (Events{"loaded", "cached", "shown", "complete", "verify yes 1 reward", "close"}));
  EXPECT_FALSE(video->show());  // a loaded video is shown once
}

TEST_F(NetworksTest, ThePanglesInterstitialCompletesWhenClosedAfterItsDelay) {
  auto loader = sim->tt().createLoader();
  std::shared_ptr<TtVideoAd> video;
  TtAdLoader::LoadListener l;
  // Only keeps the video and records nothing, which is why the expected events begin with "shown".
  l.onLoaded = [&](std::shared_ptr<TtVideoAd> ad) { video = std::move(ad); };
  loader->loadFullScreenVideo({}, l);
  run(1);
  ASSERT_TRUE(video);
  video->setInteractionListener(ttListener());
  video->show();
  run(12);
  EXPECT_EQ(heard.events(), (Events{"shown", "complete", "close"}));
}

// Listens to loads and shows alike, so one object can be passed to both calls and their order is
// kept in one list. Each line has the placement id; errors are reduced to their number and their
// message is left out.
struct EngineRecorder final : EngineAdsLoadListener, EngineAdsShowListener {
  Heard& heard;
  explicit EngineRecorder(Heard& h) : heard(h) {}
  void onAdLoaded(const std::string& id) override { heard("loaded " + id); }
  void onAdFailedToLoad(const std::string& id, EngineAdsLoadError e, const std::string&) override {
    heard("load failed " + id + " " + std::to_string(static_cast<int>(e)));
  }
  void onShowFailure(const std::string& id, EngineAdsShowError e, const std::string&) override {
    heard("show failed " + id + " " + std::to_string(static_cast<int>(e)));
  }
  void onShowStart(const std::string& id) override { heard("start " + id); }
  void onShowClick(const std::string& id) override { heard("click " + id); }
  void onShowComplete(const std::string& id, EngineAdsCompletion c) override {
    heard("complete " + id + (c == EngineAdsCompletion::Completed ? " completed" : " skipped"));
  }
};

TEST_F(NetworksTest, TheEngineMakersNetworkNamesThePlacementInEveryAnswer) {
  auto recorder = std::make_shared<EngineRecorder>(heard);
  EngineAds& ads = sim->engineAds();
  // The refusal is the first event in the list, ahead of both loads, and it names the placement
  // too.
  ads.show("video", recorder);  // nothing loaded yet
  ads.load("video", recorder);
  ads.load("rewardedVideo", recorder);
  run(1);
  ads.show("rewardedVideo", recorder);
  run(12);
  // This placement was loaded before the other one's show and is still ready after it, so no
  // second load is needed.
  ads.show("video", recorder);
  run(12);
  EXPECT_EQ(heard.events(),
            (Events{"show failed video 0", "loaded video", "loaded rewardedVideo", "start rewardedVideo",
                    "complete rewardedVideo completed", "start video", "complete video completed"}));
}

TEST_F(NetworksTest, StartsAnswerTheirCompletionAndRefuseAnEmptyId) {
  sim->ggo().initialize([this](const GgoInitStatus& s) { heard(std::string("ggo ") + (s.ready ? "ready" : "not")); });
  // An empty app id is refused through the same callback that reports success, with false, written
  // as 0, and a reason.
  sim->tt().init({""},
                 [this](bool ok, const std::string& message) { heard("tt " + std::to_string(ok) + " " + message); });
  struct Init final : EngineAdsInitListener {
    Heard& heard;
    explicit Init(Heard& h) : heard(h) {}
    void onInitComplete() override { heard("engine ok"); }
    void onInitFailed(EngineAdsInitError, const std::string& message) override { heard("engine failed " + message); }
  };
  auto init = std::make_shared<Init>(heard);
  sim->engineAds().initialize("", false, init);
  // 6 frames make 0.1 s, under the quarter second a start takes. Even the refusals wait for it and
  // are not given inside the call.
  run(0.1);
  EXPECT_TRUE(heard.events().empty());
  run(0.5);
  const Events events = heard.events();
  EXPECT_EQ(std::set<std::string>(events.begin(), events.end()),
            (std::set<std::string>{"ggo ready", "tt 0 app id is empty", "engine failed The game id is empty"}));
  EXPECT_TRUE(sim->ggo().initialized());
  // A refused start leaves the network uninitialized, while the one that answered "ready" counts
  // as started.
  EXPECT_FALSE(sim->tt().initialized());
}

TEST_F(NetworksTest, AGoogleBannerShowsOnceLoadedAndOpensItsPageOnATap) {
  sim->setBannerTop([] { return 500.0f; });
  auto banner = sim->ggo().createBanner("unit-b");
  banner->onLoaded = [this] { heard("loaded"); };
  banner->onOpening = [this] { heard("opening"); };
  banner->onClosed = [this] { heard("closed"); };
  banner->onPaid = [this](const GgoAdValue& v) { heard("paid " + std::to_string(v.valueMicros)); };
  banner->load({});
  run(1);
  SceneObject* strip = engine.world().find("ad layer/banner");
  ASSERT_TRUE(strip);
  // Clicks the button of the strip directly, so the test needs no pointer input or screen
  // position.
  strip->get<UiButton>()->click();
  run(1.5);
  // A banner reports its payment before it says it has loaded, whereas the rewarded ad is paid
  // only after it opens.
  EXPECT_EQ(heard.events(), (Events{"paid 2500", "loaded", "opening", "closed"}));
  banner->hide();
  // The strip is looked for a few frames after hide(), not straight after the call.
  run(0.1);
  EXPECT_EQ(engine.world().find("ad layer/banner"), nullptr);
}

// Gives "fb" and "tt" callback threads of their own; "ggo" and "engine" stay on the main one.
class OwnThreadNetworksTest : public NetworksTest {
 protected:
  OwnThreadNetworksTest() : NetworksTest(testing::certainSandbox(true)) {}
};

TEST_F(OwnThreadNetworksTest, NetworksWithAThreadOfTheirOwnCallBackOnlyOnIt) {
  FbInterstitialAd fb(sim->context(), "fb-i");
  listen(fb);
  fb.load();
  run(1);
  ASSERT_TRUE(fb.isValid());
  fb.show();
  run(12);
  // "destroyed" follows "closed", so the close is not the last callback of this ad.
  EXPECT_EQ(heard.events(), (Events{"loaded", "impression", "closed", "destroyed"}));
  std::thread::id fbThread;
  // The thread's id can only be read from inside it, so a task fetches it. waitIdle() has to come
  // before the read, as the task writes to a local variable by reference.
  sim->threadOf("fb")->post([&fbThread] { fbThread = std::this_thread::get_id(); });
  sim->threadOf("fb")->waitIdle();
  EXPECT_NE(fbThread, std::this_thread::get_id());
  EXPECT_TRUE(heard.onlyOn(fbThread));
  EXPECT_EQ(sim->threadOf("ggo"), nullptr);
}

// Frames may run far faster than a phone's; the answers still come by the
// next frame, so the game never runs ahead of its ads.
TEST_F(OwnThreadNetworksTest, AFrameEndsOnlyOnceTheNetworksThreadsHaveAnswered) {
  FbInterstitialAd fb(sim->context(), "fb-i");
  listen(fb);
  fb.load();
  // Steps by hand instead of calling run(), which ends by waiting for callbacks and would hide a
  // frame that ended too early. 60 frames are a second, twice the load time.
  for (int i = 0; i < 60 && heard.events().empty(); ++i) {
    clock.advance(1.0 / 60);
    sim->update();
  }
  EXPECT_EQ(heard.events(), (Events{"loaded"}));
  bool ran = false;
  // The 20 ms sleep outlasts an ordinary frame's work, so the flag can only be set on return if
  // update() waited for the task. That wait is also why a plain bool will do.
  sim->threadOf("fb")->post([&ran] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ran = true;
  });
  sim->update();
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace eng::adsim
