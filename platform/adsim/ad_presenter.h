// The ads on screen, drawn by our renderer above the game: a rewarded video
// that plays its clip with a countdown to the reward, a close button and a
// closing page; an interstitial that can be closed after a short delay; a
// banner strip at the bottom; a native card laid into a rect the caller
// gives. While a full-screen ad is up it takes every touch (the game under
// it gets none) and the background music is lowered. A clip that cannot be
// played is replaced by the ad's still card (the decoder logs why).
//
// Touches reach it through its buttons; a simulated viewer (headless runs,
// autoplay) closes ads by itself, early when the network's sandbox says so.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/adsim/ad_clock.h"
#include "platform/adsim/ad_sandbox.h"
#include "platform/scene/weak.h"
#include "platform/ui/open_dialogs.h"

namespace eng {
class ClipPlayer;
class Log;
class SceneObject;
class SoundManager;
class UiLivePicture;
class UiRect;
class UiText;
class VideoDecoder;
class World;
}  // namespace eng

namespace eng::adsim {

// What the viewer did with an ad, told to the network that showed it.
struct AdViewHooks {
  std::function<void()> shown;
  std::function<void()> clicked;
  std::function<void()> rewarded;  // a rewarded video watched to its reward
  // Gone from the screen; completed: watched to the end (a rewarded video
  // with its reward), false when closed early.
  std::function<void(bool completed)> closed;
};

class AdPresenter {
 public:
  enum class Viewer { Player, Simulated };
  enum class Stage { None, Video, ClosingPage, Interstitial };

  // sound may be null (no music to lower).
  AdPresenter(World& world, VideoDecoder& decoder, SoundManager* sound, const AdClock& clock, Log& log);
  ~AdPresenter();
  AdPresenter(const AdPresenter&) = delete;
  AdPresenter& operator=(const AdPresenter&) = delete;

  void setViewer(Viewer viewer) { viewer_ = viewer; }
  Viewer viewer() const { return viewer_; }

  // One full-screen ad at a time: false, and nothing shown, while another is up.
  // closeEarlyAt: when a simulated viewer closes it, seconds after it opens.
  bool showRewarded(const Creative& ad, double rewardSeconds, std::optional<double> closeEarlyAt, AdViewHooks hooks);
  bool showInterstitial(const Creative& ad, double closableAfter, AdViewHooks hooks);
  // Takes the full-screen ad off at once without telling its hooks (a show
  // that failed on screen).
  void dismiss();

  // A strip across the bottom whose top edge is topDp density-independent
  // pixels below the top of the screen, 50 of them tall. A handle for hideBanner.
  int showBanner(const Creative& ad, float topDp, AdViewHooks hooks);
  void hideBanner(int banner);
  // A card of the ad's icon, texts and action laid into the container.
  int showNative(const Creative& ad, UiRect& container, AdViewHooks hooks);
  void hideNative(int native);

  bool fullScreen() const { return stage_ != Stage::None; }
  Stage stage() const { return stage_; }
  // Whole seconds left until the reward (or until the interstitial can be closed).
  int countdown() const;
  // The full-screen ad's close button while it can be pressed, else null.
  const SceneObject* closeButton() const;
  // Whether the full-screen ad plays its clip or shows its still card instead.
  bool playingClip() const { return clip_ != nullptr; }

  // Once a frame: moves the clip and the countdown on, and lets a simulated viewer act.
  void update();

  // What a player's touches do (the buttons call these).
  void pressClose();
  void pressAd();
  // The back key: as the close button, once the ad can be closed.
  void backKey();

 private:
  struct Placed;
  void openFullScreen(const Creative& ad, Stage stage, AdViewHooks hooks);
  void showClosingPage();
  void closeFullScreen(bool completed);
  void layout();
  void setMusicLowered(bool on);

  World& world_;
  VideoDecoder& decoder_;
  SoundManager* sound_;
  const AdClock& clock_;
  Log& log_;
  Viewer viewer_ = Viewer::Player;

  Weak<SceneObject> layer_;  // the canvas, made on first use and kept
  // The full-screen ad on screen now.
  Stage stage_ = Stage::None;
  Creative ad_;
  AdViewHooks hooks_;
  double openedAt_ = 0;
  double seconds_ = 0;  // until the reward, or until it can be closed
  std::optional<double> closeEarlyAt_;
  bool rewarded_ = false;
  // While a full-screen ad is up: the back key does what its close button does.
  OpenDialogs::Enrolment open_;
  std::unique_ptr<ClipPlayer> clip_;
  SceneObject* screen_ = nullptr;
  SceneObject* content_ = nullptr;
  UiLivePicture* video_ = nullptr;
  SceneObject* still_ = nullptr;
  UiText* countdownText_ = nullptr;
  SceneObject* closeButton_ = nullptr;
  double closingPageAt_ = 0;

  struct Strip {
    SceneObject* object;
    AdViewHooks hooks;
  };
  std::map<int, Strip> banners_;
  std::map<int, Strip> natives_;
  int nextHandle_ = 1;
};

}  // namespace eng::adsim
