// The four stand-in ad networks with what they share: the sandbox's
// behaviour, the scheduler of their due work, their callback threads, the
// video decoder and the ad layer. Made once for the game; stepped once a
// frame on the main thread. The networks are reached through it (and the
// world's services offer it to whoever wires the ads up).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/adsim/ad_clock.h"
#include "platform/adsim/ad_context.h"
#include "platform/adsim/ad_presenter.h"
#include "platform/adsim/ad_sandbox.h"
#include "platform/adsim/ad_scheduler.h"
#include "platform/adsim/callback_thread.h"
#include "platform/adsim/engine_ads.h"
#include "platform/adsim/ggo_ads.h"
#include "platform/adsim/tt_ads.h"
#include "platform/video/video_decoder.h"

namespace eng {
class Clock;
class Resources;
class SoundManager;
class World;
}  // namespace eng

namespace eng::adsim {

// The engine clock's real time since start-up, which does not stop with the game's time scale.
class EngineAdClock final : public AdClock {
 public:
  explicit EngineAdClock(const Clock& clock) : clock_(clock) {}
  double now() const override;

 private:
  const Clock& clock_;
};

class AdSimulation {
 public:
  struct Parts {
    World& world;
    const Resources& resources;
    SoundManager* sound = nullptr;
    const AdClock& clock;
    Log& log;
    VideoDecoder::Libraries decoderLibraries = VideoDecoder::defaultLibraries();
  };

  AdSimulation(Parts parts, AdSandbox sandbox);
  ~AdSimulation();
  AdSimulation(const AdSimulation&) = delete;
  AdSimulation& operator=(const AdSimulation&) = delete;

  GgoAds& ggo() { return ggo_; }
  TtAds& tt() { return tt_; }
  EngineAds& engineAds() { return engine_; }
  // What the Audience Network's ad objects are made with.
  AdContext& context() { return context_; }

  AdSandbox& sandbox() { return sandbox_; }
  AdScheduler& scheduler() { return scheduler_; }
  AdPresenter& presenter() { return presenter_; }
  VideoDecoder& decoder() { return decoder_; }
  const AdClock& clock() const { return clock_; }

  // Where banners go when their SDK asks for the bottom of the screen.
  void setBannerTop(std::function<float()> topDp) { bannerTop_ = std::move(topDp); }

  // Once a frame: due answers and callbacks, then the ad layer; returns
  // once the networks' own threads have run what they were handed.
  void update();
  // Blocks until the networks' own threads have run every callback handed
  // to them.
  void waitForCallbacks();
  // The thread a network calls back on, or null for the main thread.
  CallbackThread* threadOf(std::string_view network);

 private:
  const AdClock& clock_;
  AdSandbox sandbox_;
  AdScheduler scheduler_;
  VideoDecoder decoder_;
  AdPresenter presenter_;
  std::function<float()> bannerTop_;
  AdContext context_;
  GgoAds ggo_;
  TtAds tt_;
  EngineAds engine_;
  // Last, so they stop before anything their callbacks could reach goes away.
  std::map<std::string, std::unique_ptr<CallbackThread>, std::less<>> threads_;
};

}  // namespace eng::adsim
