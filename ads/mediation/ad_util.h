// The library's connection to the game: the callbacks the game registers,
// the screen metrics and country given at start-up, the way back to the main
// thread, and the library's clock.
//
// The clock is the real time since start-up that the game feeds once per
// frame (FeedClock). Every timing of the library (load and show time-outs,
// back-off, cool-downs) and of the units reads it, never the system clock,
// so tests drive it by hand.
//
// All of this is main-thread state, set up once at start-up, except
// RunOnMain and Collect, which any thread may call.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads/mediation/ad_data_record.h"
#include "ads/mediation/ad_platform.h"
#include "ads/mediation/main_ticker.h"
#include "platform/sim/event_parameter.h"

namespace eng {
class Camera;
class KeyValueStore;
class SceneObject;
}  // namespace eng

namespace glyph {

class ADUtil {
 public:
  using LogHandle = std::function<void(std::string_view eventId, const std::vector<eng::EventParameter>& params)>;
  using NetworkState = std::function<std::string()>;
  using MainAction = std::function<void()>;
  // Runs the action on the main thread, soon (the game's dispatcher).
  using ThreadMain = std::function<void(MainAction action)>;
  using FetchMainCamera = std::function<eng::Camera*()>;
  using Collector = std::function<void(const AdDataRecord& record)>;
  using VideoStateChange = std::function<void(bool available)>;
  using DelayAction = std::function<void(MainAction action, float delaySeconds)>;
  // The calendar day now, as a count of days (the local date's day number).
  using Today = std::function<std::int64_t()>;

  // Registration points, set by the game before Init.
  inline static LogHandle logHandle;
  inline static NetworkState networkState;
  inline static std::unique_ptr<ADPlatform> platform;
  inline static VideoStateChange calleeVideoStateChange;
  inline static DelayAction calleeDelayAction;
  // Units add their per-frame steps here; the game runs it once per frame.
  inline static MainTicker calleeMainTicker;
  // Set by Init; units report through Collect.
  inline static Collector calleeADDataCollect;
  // Where daily show counts are kept across runs; without one they last
  // for the run only. Must outlive the library's use of it.
  inline static eng::KeyValueStore* store = nullptr;
  // Replaces the local calendar (tests); empty: the system's local date.
  inline static Today today;

  // screenDpi and standDpi convert pixels to the density-independent units
  // banners are placed in; bannerCreateHide asks banners to be made hidden.
  static void Init(eng::SceneObject* root, int screenWidth, int screenHeight, float screenDpi, ThreadMain threadMain,
                   FetchMainCamera fetchMainCamera, Collector collector, std::string countryCode, float standDpi,
                   bool bannerCreateHide);

  // The scene object that hosts the ad system; null before Init.
  static eng::SceneObject* rootObj() { return root_; }
  static eng::Camera* mainCamera();
  static const std::string& countryCode() { return countryCode_; }
  static bool bannerCreateHide() { return bannerCreateHide_; }
  // The top of a standard (50 dp) banner at the bottom of the screen, in dp
  // from the top.
  static float BannerBottomPosInDp();

  static double realtimeSinceStartup() { return realtime_; }
  // Once per frame, with the real time since start-up in seconds; runs the
  // library's due work (time-outs, retries). Time never runs backwards here:
  // an earlier value is ignored.
  static void FeedClock(double realtimeSinceStartup);

  // Brings work to the main thread through the threadMain given at Init;
  // before Init (or without one) it runs at once, on the caller's thread.
  static void RunOnMain(MainAction action);
  // Hands a record to the collector, if one is set. Main thread.
  static void Collect(const AdDataRecord& record);
  // The day number daily caps count in: today() when set, else the local date.
  static std::int64_t CurrentDay();

  // Forgets every registration and the clock (tests, and the end of the
  // game). Pending main-thread work of units that are gone does nothing.
  static void Reset();

 private:
  inline static eng::SceneObject* root_ = nullptr;
  inline static int screenWidth_ = 0;
  inline static int screenHeight_ = 0;
  inline static float screenDpi_ = 0;
  inline static float standDpi_ = 160;
  inline static bool bannerCreateHide_ = false;
  inline static std::string countryCode_;
  inline static FetchMainCamera fetchMainCamera_;
  inline static double realtime_ = 0;
};

}  // namespace glyph
