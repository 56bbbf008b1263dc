// One ad scene at work: its waterfall of units, which of them load, which
// one shows, and the scene's pacing (cool-down, daily cap, country rule).
//
// Units are tried group by group, and inside a group by priority or by a
// weighted draw; up to keepLoaded of them load at once. A unit that fails
// (error or load time-out) waits out its back-off while the next one takes
// over. A shown unit is loaded again after its close. A show ends once, by
// its close, an error, or its show time-out; a unit that misbehaves (ends
// a show by error or time-out, reports a close or reward outside a show) is
// disposed and replaced by a fresh one from the platform.
//
// Main thread only. Result callbacks are answered last in each call, after
// the scene's state is settled, so they may call back into the library.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include "ads/mediation/ad_cfg.h"
#include "ads/mediation/ad_unit_base.h"
#include "ads/mediation/daily_cap.h"
#include "ads/mediation/native_wrapper.h"

namespace glyph {

class ADPlatform;

class AdScene {
 public:
  using CloseCallback = std::function<void()>;
  using RewardCallback = std::function<void(bool rewarded)>;
  using NativeCallback = std::function<void(std::shared_ptr<INativeWrapper> native)>;

  // Makes the scene's units through the platform (none without one).
  AdScene(AdSceneCfg cfg, ADPlatform* platform, std::uint32_t seed);
  ~AdScene();
  AdScene(const AdScene&) = delete;
  AdScene& operator=(const AdScene&) = delete;

  const AdSceneCfg& cfg() const { return cfg_; }
  std::string_view state() const;
  bool available() const;
  // Units the scene holds (slots whose unit the platform could not make
  // are not counted).
  std::size_t unitCount() const;
  const DailyCap& cap() const { return cap_; }

  // Starts keeping keepLoaded units loaded, from now on.
  void Load();
  // Nothing ready answers at once: false, or the close.
  void Show(RewardCallback onResult);
  void Show(CloseCallback onClose);
  // Hands out a native ad; nullptr at once when none is ready.
  void ShowNative(NativeCallback onNative);
  void ShowBanner();
  void HideBanner();

  // Time-outs, retries, the day's count; once per frame.
  void tick(double now, std::int64_t day);
  // Stops loading and lets go of every unit not on screen; a show in
  // progress runs to its end.
  void retire();
  bool showInProgress() const { return session_.has_value() || bannerSlot_ >= 0; }
  // Answers a show in progress (false) and disposes every unit.
  void teardown();

 private:
  enum class SlotState { Idle, Loading, Ready, Showing };
  struct Slot {
    ADUnitInfo info;
    int group = 0;
    std::unique_ptr<ADUnitBase> unit;
    SlotState state = SlotState::Idle;
    int failuresInRow = 0;
    double retryAt = 0;
    double loadDeadline = 0;
    // Shown and not loaded again since: a fill report from before the
    // show must not make the same ad ready twice.
    bool needsReload = false;
    bool bannerFilled = false;
  };
  enum class ShowKind { Reward, Close, Native };
  struct NativeLink;
  class NativeHandle;
  struct Session {
    int slot = -1;
    ShowKind kind = ShowKind::Reward;
    RewardCallback onResult;
    CloseCallback onClose;
    bool rewarded = false;
    double deadline = std::numeric_limits<double>::infinity();
    std::shared_ptr<NativeLink> native;
  };

  std::unique_ptr<ADUnitBase> makeUnit(int index);
  void listen(int index);
  void onUnitEvent(int index, ADUnitBase& unit, UnitEvent event, std::string_view text);
  void onBannerEvent(int index, UnitEvent event);
  void setState(Slot& slot, SlotState state);
  void fail(Slot& slot, double now);
  void replaceUnit(int index, std::string_view why);
  void startLoad(int index, double now);
  void pump(double now);
  int pickReady();
  // Starts a show on a ready slot; false when none took it.
  bool beginShow(Session session);
  // A show asked for from outside: the scene is armed, the show begun, the
  // slots pumped and the answers run.
  void showAndAnswer(Session session);
  void endShow(bool disposeUnit, std::string_view why);
  void endNative(const NativeLink* link);
  void putBannerUp(double now);
  void takeBannerDown(bool failed, double now);
  void drawOrder();
  void updateNextDue();
  bool blocked() const;
  // Runs the answers collected during this call; nothing of the scene is
  // touched afterwards, so an answer may even tear the library down.
  void answer();

  AdSceneCfg cfg_;
  ADPlatform* platform_;
  std::mt19937 random_;
  std::vector<Slot> slots_;
  std::vector<int> order_;  // the waterfall, as slot indices
  DailyCap cap_;
  bool allowed_ = true;  // by the country rule
  bool armed_ = false;   // Load (or a show) asked for ads
  bool retired_ = false;
  bool pumping_ = false;
  bool pumpAgain_ = false;
  int readyCount_ = 0;
  int loadingCount_ = 0;
  int unitless_ = 0;
  double lastClose_ = -std::numeric_limits<double>::infinity();
  double nextDue_ = 0;
  std::optional<Session> session_;
  bool bannerWanted_ = false;
  int bannerSlot_ = -1;
  // Disposed units wait here until the next tick, since one of them may be
  // the unit whose notification is being handled.
  std::vector<std::unique_ptr<ADUnitBase>> disposed_;
  std::vector<std::function<void()>> answers_;
};

}  // namespace glyph
