// The base of every ad unit: one ad object of one network, which the library
// loads, shows and disposes, and which reports back what the network did.
//
// A network adapter derives from it, overrides the operations below (calling
// the base operation where its comment says the base keeps state), and turns
// its network's callbacks into the notifications OnLoaded ... OnClose. The
// notifications may be called from any thread: each is brought to the main
// thread (ADUtil::RunOnMain) before anything changes, and one that arrives
// after the unit is gone does nothing. Everything else is main thread only.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ads/mediation/ad_unit_info.h"
#include "ads/mediation/unit_event.h"

namespace glyph {

class ADUnitBase {
 public:
  // How the library follows its units: called on the main thread after the
  // base has taken the notification in (text: the error, else empty).
  using Listener = std::function<void(ADUnitBase& unit, UnitEvent event, std::string_view text)>;

  ADUnitBase();
  virtual ~ADUnitBase();
  ADUnitBase(const ADUnitBase&) = delete;
  ADUnitBase& operator=(const ADUnitBase&) = delete;

  // Takes the configured record; the network's id becomes _key, our code _code.
  void InitUint(const ADUnitInfo& info);
  const ADUnitInfo& info() const { return info_; }
  const std::string& _key() const { return info_.key; }
  const std::string& _code() const { return info_.code; }
  // The channel's name ("google"), for reports.
  const std::string& strCh() const { return strCh_; }
  // On screen now: between Show and its close (or an error).
  bool showing() const { return showing_.load(); }
  // Loaded and not yet shown.
  bool isAvaiable() const { return isAvaiable_.load(); }
  bool loading() const { return loading_.load(); }
  bool disposed() const { return disposed_.load(); }
  // When the current load started, on the library's clock.
  double loadStartedAt() const { return loadStartedAt_; }

  // Base: stops the unit for good; later notifications do nothing.
  virtual void Dispose();
  // Busy in a way that forbids loading or disposing it. Base: while showing.
  virtual bool occupied() const;
  // Base: marks the load started (isAvaiable false until OnLoaded).
  virtual void LoadAd();
  // Makes the network object anew / releases it. Base: nothing to do.
  virtual void RebuildRawUnit();
  virtual void DisposeRawUnit();
  // Base: marks the unit on screen and no longer available.
  virtual void Show();
  // Base: loaded, not showing, not disposed.
  virtual bool IsUnitAvaiable();
  // Base: off screen.
  virtual void HideBanner();
  // Base: shows a loaded banner, or starts loading one that is not.
  virtual void ShowBanner();

  // Notifications, from any thread.
  void OnLoaded();
  void OnError(std::string_view text);
  void OnImpression();
  void OnClick();
  void OnVideoReward();
  void OnClose();
  // The network (or the library, when the scene's load time-out passes)
  // gives up on the current load. Base: reported like an error "timeout".
  virtual void OnLoadTimeOut();

  // Asks for a new load (main thread): reported as "ad_request", then
  // LoadAd. isBackUp marks a request made for a backup group; gameName is
  // carried in the unit's reports (-1 for none).
  void Request(bool isBackUp, std::int64_t gameName);

  // The library's listener; replaces any earlier one.
  void SetListener(Listener listener) { listener_ = std::move(listener); }

 private:
  // Lets queued notifications find the unit while it lives, and nothing after.
  struct Link {
    ADUnitBase* unit;
  };

  void post(UnitEvent event, std::string text);
  void take(UnitEvent event, const std::string& text, std::uint64_t load);

  ADUnitInfo info_;
  std::string strCh_;
  std::shared_ptr<Link> link_;
  Listener listener_;

  std::atomic<bool> showing_{false};
  std::atomic<bool> isAvaiable_{false};
  std::atomic<bool> loading_{false};
  std::atomic<bool> disposed_{false};
  // Counts loads, so that a time-out meant for an earlier load cannot end a
  // later one.
  std::atomic<std::uint64_t> load_{0};
  double loadStartedAt_ = 0;
  std::int64_t game_ = -1;
  std::int64_t fills_ = 0;
  std::int64_t loads_ = 0;
};

}  // namespace glyph
