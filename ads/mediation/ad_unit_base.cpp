/*
 * Keeps one unit's load and show flags and turns what its network reports into records and
 * listener calls. LoadAd and Show set the flags when an operation starts; the notifications then
 * pass through post, which queues them for the main thread, and take, which updates the flags
 * there. Only after that does take hand a record to ADUtil::Collect and call the listener, so both
 * see the new state.
 */
#include "ads/mediation/ad_unit_base.h"

#include <utility>

#include "ads/mediation/ad_util.h"

namespace glyph {

ADUnitBase::ADUnitBase() : link_(std::make_shared<Link>(Link{this})) {}

// Queued notifications hold the link weakly: once it is gone they find nothing.
ADUnitBase::~ADUnitBase() = default;

void ADUnitBase::InitUint(const ADUnitInfo& info) {
  info_ = info;
  strCh_ = std::string(ChannelName(info.adChannel));
}

void ADUnitBase::Dispose() {
  disposed_ = true;
  isAvaiable_ = false;
  loading_ = false;
  showing_ = false;
}

bool ADUnitBase::occupied() const { return showing_; }

void ADUnitBase::LoadAd() {
  if (disposed_) return;
  loading_ = true;
  isAvaiable_ = false;
  loadStartedAt_ = ADUtil::realtimeSinceStartup();
  // loads_ is the figure for reports and stays on the main thread; load_ is atomic because post
  // reads it from whichever thread notifies.
  ++loads_;
  ++load_;
}

void ADUnitBase::RebuildRawUnit() {}

void ADUnitBase::DisposeRawUnit() {}

void ADUnitBase::Show() {
  if (disposed_) return;
  showing_ = true;
  isAvaiable_ = false;
}

bool ADUnitBase::IsUnitAvaiable() { return !disposed_ && isAvaiable_ && !showing_; }

void ADUnitBase::HideBanner() { showing_ = false; }

void ADUnitBase::ShowBanner() {
  if (IsUnitAvaiable()) {
    Show();
  } else if (!loading_ && !showing_) {
    // A fill of this load only makes the unit available; putting the banner on screen still takes
    // a Show.
    LoadAd();
  }
}

void ADUnitBase::OnLoaded() { post(UnitEvent::Loaded, {}); }
// Copied into a string because the caller's text may be gone by the time the queued action runs.
void ADUnitBase::OnError(std::string_view text) { post(UnitEvent::Error, std::string(text)); }
void ADUnitBase::OnImpression() { post(UnitEvent::Impression, {}); }
void ADUnitBase::OnClick() { post(UnitEvent::Click, {}); }
void ADUnitBase::OnVideoReward() { post(UnitEvent::Reward, {}); }
void ADUnitBase::OnClose() { post(UnitEvent::Close, {}); }
void ADUnitBase::OnLoadTimeOut() { post(UnitEvent::LoadTimeOut, "timeout"); }

void ADUnitBase::Request(bool isBackUp, std::int64_t gameName) {
  if (disposed_) return;
  game_ = gameName;
  // Reported before LoadAd counts the load, hence the + 1 in ftotal: the first request of a new
  // unit carries fcnt 0 and ftotal 1.
  ADUtil::Collect({.strEvent = "ad_request",
                   .source = strCh_,
                   .unit = info_.code,
                   .reason = isBackUp ? "backup" : "",
                   .game = game_,
                   .fcnt = fills_,
                   .ftotal = loads_ + 1,
                   .scene = info_.scene,
                   .group = info_.group});
  LoadAd();
}

void ADUnitBase::post(UnitEvent event, std::string text) {
  std::weak_ptr<Link> weak = link_;
  // Read when posting, not when the action runs: a time-out posted during load 3 but run after
  // load 4 began still carries 3, and take drops it.
  const std::uint64_t load = load_.load();
  ADUtil::RunOnMain([weak, event, text = std::move(text), load] {
    // The lock keeps the link alive, not the unit, so units have to be destroyed on the main
    // thread, where this runs.
    if (std::shared_ptr<Link> link = weak.lock()) link->unit->take(event, text, load);
  });
}

void ADUnitBase::take(UnitEvent event, const std::string& text, std::uint64_t load) {
  // A disposed unit that still exists keeps its link, so queued notifications do get this far.
  if (disposed_) return;
  const double now = ADUtil::realtimeSinceStartup();
  const double loadSec = now - loadStartedAt_;
  AdDataRecord record;
  record.source = strCh_;
  record.unit = info_.code;
  record.scene = info_.scene;
  record.group = info_.group;
  switch (event) {
    case UnitEvent::Loaded:
      // Late loads (after a time-out) and loads the network began itself
      // (banner refreshes) still count. A unit on screen (a banner that
      // refreshed) stays unavailable: its ad is the one being shown.
      record.loadSec = loading_ ? loadSec : -1.0;
      loading_ = false;
      if (!showing_) isAvaiable_ = true;
      ++fills_;
      record.strEvent = "ad_loaded";
      break;
    case UnitEvent::Error:
      // Must precede the clearing of loading_. With no load in progress the time is -1, because
      // loadStartedAt_ then belongs to a load already answered.
      record.loadSec = loading_ ? loadSec : -1.0;
      loading_ = false;
      isAvaiable_ = false;
      showing_ = false;
      record.strEvent = "ad_error";
      record.reason = text;
      break;
    case UnitEvent::LoadTimeOut:
      if (!loading_ || load != load_) return;  // answered meanwhile, or meant for an earlier load
      record.loadSec = loadSec;
      loading_ = false;
      isAvaiable_ = false;
      record.strEvent = "ad_timeout";
      record.reason = text;
      break;
    case UnitEvent::Impression:
      record.strEvent = "ad_impression";
      break;
    case UnitEvent::Click:
      record.strEvent = "ad_click";
      break;
    case UnitEvent::Reward:
      record.strEvent = "ad_reward";
      break;
    case UnitEvent::Close:
      // isAvaiable_ stays as it is: Show cleared it and a fill during the show did not set it, so
      // the next show needs another Loaded.
      showing_ = false;
      record.strEvent = "ad_close";
      break;
  }
  record.game = game_;
  record.fcnt = fills_;
  record.ftotal = loads_;
  ADUtil::Collect(record);
  // The listener may dispose this unit; nothing here touches it afterwards.
  if (listener_) listener_(*this, event, text);
}

}  // namespace glyph
