/*
 * Stores the game's callbacks and start-up values as static state and routes the library's work
 * through them. Init fills in the values, FeedClock advances the clock and then ticks the trader,
 * and RunOnMain passes actions to the game's dispatcher. That dispatcher alone sits behind a
 * mutex, as other threads read it; Reset returns everything to its initial state.
 */
#include "ads/mediation/ad_util.h"

#include <chrono>
#include <mutex>
#include <utility>

#include "ads/mediation/ad_trader.h"

namespace glyph {
namespace {

// Units post from network threads while the main thread may set up or tear
// down the library, so the way to the main thread is read under a lock.
std::mutex& threadMainMutex() {
  static std::mutex m;
  return m;
}
std::shared_ptr<const ADUtil::ThreadMain>& threadMainSlot() {
  static std::shared_ptr<const ADUtil::ThreadMain> slot;
  return slot;
}

void setThreadMain(ADUtil::ThreadMain threadMain) {
  std::shared_ptr<const ADUtil::ThreadMain> next;
  // An empty function leaves next null, which RunOnMain takes as "run at once".
  if (threadMain) next = std::make_shared<const ADUtil::ThreadMain>(std::move(threadMain));
  std::lock_guard lock(threadMainMutex());
  threadMainSlot() = std::move(next);
}

std::int64_t localDayNumber() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  // tm_year counts from 1900 and tm_mon from 0. Going through the local date makes the number
  // change at local midnight; 1 January 1970 is day 0.
  const year_month_day ymd{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
                           day{static_cast<unsigned>(local.tm_mday)}};
  return sys_days(ymd).time_since_epoch().count();
}

}  // namespace

void ADUtil::Init(eng::SceneObject* root, int screenWidth, int screenHeight, float screenDpi, ThreadMain threadMain,
                  FetchMainCamera fetchMainCamera, Collector collector, std::string countryCode, float standDpi,
                  bool bannerCreateHide) {
  root_ = root;
  screenWidth_ = screenWidth;
  screenHeight_ = screenHeight;
  screenDpi_ = screenDpi;
  standDpi_ = standDpi;
  bannerCreateHide_ = bannerCreateHide;
  countryCode_ = std::move(countryCode);
  fetchMainCamera_ = std::move(fetchMainCamera);
  calleeADDataCollect = std::move(collector);
  setThreadMain(std::move(threadMain));
}

eng::Camera* ADUtil::mainCamera() { return fetchMainCamera_ ? fetchMainCamera_() : nullptr; }

float ADUtil::BannerBottomPosInDp() {
  constexpr float kBannerHeightDp = 50.0f;
  // A screen that reports no density is taken at the standard density.
  const float scale = (screenDpi_ > 0 && standDpi_ > 0) ? standDpi_ / screenDpi_ : 1.0f;
  // For example, 1920 px at 320 dpi with a standard of 160 is 960 dp, which puts the banner's top
  // at 910.
  const float heightDp = static_cast<float>(screenHeight_) * scale;
  return heightDp > kBannerHeightDp ? heightDp - kBannerHeightDp : 0.0f;
}

void ADUtil::FeedClock(double realtimeSinceStartup) {
  // The clock moves before Tick so that due work is judged by this frame's time; Tick runs even
  // when the value is ignored.
  if (realtimeSinceStartup > realtime_) realtime_ = realtimeSinceStartup;
  ADTrader::inst.Tick();
}

void ADUtil::RunOnMain(MainAction action) {
  // The shared copy keeps the dispatcher alive if Init or Reset replaces it meanwhile. It is
  // called after the lock is released, since an action run at once may call RunOnMain again and
  // the mutex is not recursive.
  std::shared_ptr<const ThreadMain> threadMain;
  {
    std::lock_guard lock(threadMainMutex());
    threadMain = threadMainSlot();
  }
  if (threadMain) {
    (*threadMain)(std::move(action));
  } else {
    action();
  }
}

void ADUtil::Collect(const AdDataRecord& record) {
  if (calleeADDataCollect) calleeADDataCollect(record);
}

std::int64_t ADUtil::CurrentDay() { return today ? today() : localDayNumber(); }

void ADUtil::Reset() {
  logHandle = nullptr;
  networkState = nullptr;
  platform.reset();
  calleeVideoStateChange = nullptr;
  calleeDelayAction = nullptr;
  calleeMainTicker.Clear();
  calleeADDataCollect = nullptr;
  store = nullptr;
  today = nullptr;
  root_ = nullptr;
  screenWidth_ = 0;
  screenHeight_ = 0;
  screenDpi_ = 0;
  standDpi_ = 160;
  bannerCreateHide_ = false;
  countryCode_.clear();
  fetchMainCamera_ = nullptr;
  // Without this, FeedClock would ignore a new clock until it passed the old time.
  realtime_ = 0;
  setThreadMain(nullptr);
}

}  // namespace glyph
