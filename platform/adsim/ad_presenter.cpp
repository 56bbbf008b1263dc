/*
 * Draws simulated ads as UI objects and runs at most one full-screen ad at a time, while banners
 * and native cards live in maps keyed by handle. Opening a full-screen ad records its stage, start
 * time and hooks; from then on each update() compares the clock with that start to move the
 * countdown, grant the reward and act for a simulated viewer. The close button, the back key and
 * the simulated viewer all end in pressClose(), which decides whether closing is allowed and
 * whether the ad counts as completed. Full-screen ads and banners share one canvas layer kept
 * across scenes; native cards go into the caller's container.
 */
#include "platform/adsim/ad_presenter.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/sound_manager.h"
#include "platform/base/log.h"
#include "platform/input/screen.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_live_picture.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "platform/video/clip_player.h"
#include "platform/video/video_decoder.h"

namespace eng::adsim {

namespace {

// Above every canvas of the game.
constexpr int kLayerOrder = 30000;
constexpr float kBannerDp = 50;
// How long a simulated viewer looks at a closing page or a closable interstitial.
constexpr double kViewerLinger = 1.0;
const Color kShade{0, 0, 0, 0.55f};
const Color kInk{0.12f, 0.13f, 0.16f, 1};

// Where the anchors lie apart on an axis, size is added to the span between them: zero fills it,
// and -120 leaves 60 units free on either side of a centred child.
SceneObject& rectChild(SceneObject& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 size,
                       Vec2 offset = {}, Vec2 pivot = {0.5f, 0.5f}) {
  SceneObject& o = parent.createChild(name);
  UiRect& r = o.add<UiRect>();
  r.setAnchors(anchorMin, anchorMax);
  r.setPivot(pivot);
  r.setSize(size);
  r.setAnchorOffset({offset.x, offset.y, 0});
  return o;
}

SceneObject& fill(SceneObject& parent, const char* name) { return rectChild(parent, name, {0, 0}, {1, 1}, {0, 0}); }

UiImage& paint(SceneObject& o, Color colour, float radius = 0) {
  UiImage& image = o.add<UiImage>();
  image.setColor(colour);
  image.setCornerRadius(radius);
  return image;
}

void picture(SceneObject& o, const std::string& emoji) {
  UiImage& image = o.add<UiImage>();
  Sprite sprite;
  sprite.texture = "emoji:" + emoji;
  image.setSprite(sprite);
  image.setColor(Color::white());
}

UiText& label(SceneObject& o, const std::string& text, float size, Color colour, bool bold = false) {
  UiText& t = o.add<UiText>();
  t.setText(text);
  t.setFontSize(size);
  t.setColor(colour);
  t.setBold(bold);
  return t;
}

void onPress(SceneObject& o, std::function<void()> handler) { o.add<UiButton>().addListener(std::move(handler)); }

// Light enough behind dark text, dark enough behind white text.
Color readableOn(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b > 0.6f ? kInk : Color::white(); }

// The ad's still card: its colour, icon, title, tagline and action button.
void stillCard(SceneObject& parent, const Creative& ad, const std::function<void()>& pressAd) {
  SceneObject& card = fill(parent, "still card");
  paint(card, ad.colour);
  onPress(card, pressAd);
  // Pure yellow weighs 0.3 + 0.59 = 0.89, above 0.6, and gets dark ink; pure blue weighs 0.11 and
  // gets white.
  const Color ink = readableOn(ad.colour);
  picture(rectChild(card, "icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {420, 420}, {0, 330}), ad.icon);
  label(rectChild(card, "title", {0, 0.5f}, {1, 0.5f}, {-120, 150}, {0, -20}), ad.title, 110, ink, true);
  label(rectChild(card, "tagline", {0, 0.5f}, {1, 0.5f}, {-120, 90}, {0, -150}), ad.tagline, 56, ink);
  SceneObject& action = rectChild(card, "action", {0.5f, 0.5f}, {0.5f, 0.5f}, {640, 170}, {0, -420});
  // The button swaps the card's two colours, ink behind and the ad's colour for the text, so its
  // contrast is the one readableOn() chose.
  paint(action, ink, 85);
  onPress(action, pressAd);
  label(fill(action, "text"), ad.action, 70, ad.colour, true);
}

}  // namespace

// The sound manager may be null, in which case music is left alone. No layer exists until the
// first layout().
AdPresenter::AdPresenter(World& world, VideoDecoder& decoder, SoundManager* sound, const AdClock& clock, Log& log)
    : world_(world), decoder_(decoder), sound_(sound), clock_(clock), log_(log) {}

// An ad still open is taken down without its closed hook being called, but the music is brought
// back up.
AdPresenter::~AdPresenter() {
  if (stage_ != Stage::None) setMusicLowered(false);
  if (SceneObject* layer = layer_.get()) {
    if (video_) video_->setFeed({});  // the video lies in the layer, which outlives this frame
    layer->destroy();
  }
}

// Called before anything is shown and again on each update() of a full-screen ad, so the layer is
// made when first needed, or anew if it has gone, and the scale follows a change of screen size.
void AdPresenter::layout() {
  if (!layer_) {
    SceneObject& layer = world_.create("ad layer");
    layer.add<Canvas>().setSortOrder(kLayerOrder);
    world_.keepAcrossScenes(layer);
    layer_ = layer.weak();
  }
  // The layouts are made for the portrait reference screen; the canvas
  // scales them to fit the screen there is.
  if (const Screen* screen = world_.services().find<Screen>(); screen && screen->width() > 0 && screen->height() > 0) {
    // The smaller ratio wins so that the whole reference screen fits: with 0.5 across and 0.75
    // down the factor is 0.5, and height is left over.
    const float factor = std::min(static_cast<float>(screen->width()) / Canvas::kReferenceSize.x,
                                  static_cast<float>(screen->height()) / Canvas::kReferenceSize.y);
    layer_->get<Canvas>()->setScaleFactor(factor);
  }
}

// Returns false, with no hook called, while another full-screen ad is up. A negative rewardSeconds
// counts as zero, which makes the reward due at the first update(). closeEarlyAt matters only to
// the simulated viewer.
bool AdPresenter::showRewarded(const Creative& ad, double rewardSeconds, std::optional<double> closeEarlyAt,
                               AdViewHooks hooks) {
  if (fullScreen()) return false;
  seconds_ = std::max(0.0, rewardSeconds);
  closeEarlyAt_ = closeEarlyAt;
  openFullScreen(ad, Stage::Video, std::move(hooks));
  return true;
}

bool AdPresenter::showInterstitial(const Creative& ad, double closableAfter, AdViewHooks hooks) {
  if (fullScreen()) return false;
  // The same field holds the reward time of a video and the closing delay of an interstitial;
  // stage_ tells which is meant.
  seconds_ = std::max(0.0, closableAfter);
  closeEarlyAt_.reset();
  openFullScreen(ad, Stage::Interstitial, std::move(hooks));
  return true;
}

void AdPresenter::openFullScreen(const Creative& ad, Stage stage, AdViewHooks hooks) {
  layout();
  // Kept as a copy because the closing page builds its still card from it long after this call has
  // returned.
  ad_ = ad;
  hooks_ = std::move(hooks);
  stage_ = stage;
  openedAt_ = clock_.now();
  rewarded_ = false;
  if (OpenDialogs* dialogs = world_.services().find<OpenDialogs>())
    open_ = dialogs->opened("ad", [this] { backKey(); });
  std::string why;
  // An ad that names no clip, or whose clip does not open, leaves clip_ null and shows the still
  // card from the start.
  clip_ = ad.clip.empty() ? nullptr : decoder_.open(ad.clip, why);
  if (clip_) clip_->setLooping(true);

  screen_ = &fill(*layer_, "full-screen ad");
  // Clear when the clip covers it (nothing to paint under the video), yet it
  // takes every touch either way.
  paint(*screen_, clip_ ? Color::clear() : Color::black());
  onPress(*screen_, [this] { pressAd(); });
  // The clip or the still card, under the bar and the close button.
  content_ = &fill(*screen_, "content");
  if (clip_) {
    SceneObject& video = fill(*content_, "video");
    video_ = &video.add<UiLivePicture>();
    video_->setFit(UiLivePicture::Fit::Cover);
    video_->setPixels(clip_->width(), clip_->height(), &clip_->picture().data()->r);
    // The clip is decoded only up to frames that are drawn.
    video_->setFeed([this](UiLivePicture& picture) {
      // The frame is chosen by the time since opening, not by counting draws, so a slow screen
      // skips frames instead of slowing the clip. New pixels are handed over only when showAt()
      // reports true.
      if (clip_ && stage_ != Stage::ClosingPage && clip_->showAt(clock_.now() - openedAt_))
        picture.setPixels(clip_->width(), clip_->height(), &clip_->picture().data()->r);
    });
    onPress(video, [this] { pressAd(); });
  } else {
    video_ = nullptr;
    stillCard(*content_, ad_, [this] { pressAd(); });
  }
  // Created after the content, like the close button, so both stay above the still card that
  // showClosingPage() later adds inside content_.
  SceneObject& pill = rectChild(*screen_, "countdown", {0, 1}, {0, 1}, {560, 110}, {40, -60}, {0, 1});
  paint(pill, kShade, 55);
  countdownText_ = &label(fill(pill, "text"), "", 50, Color::white(), true);
  closeButton_ = &rectChild(*screen_, "close", {1, 1}, {1, 1}, {120, 120}, {-40, -55}, {1, 1});
  paint(*closeButton_, kShade, 60);
  label(fill(*closeButton_, "x"), "×", 90, Color::white(), true);
  onPress(*closeButton_, [this] { pressClose(); });
  // An interstitial can be closed only after its delay.
  closeButton_->setActive(stage != Stage::Interstitial || seconds_ <= 0);
  setMusicLowered(true);
  // Fills in the countdown text before the shown hook hears of the ad.
  update();
  if (hooks_.shown) hooks_.shown();
}

int AdPresenter::countdown() const {
  if (stage_ == Stage::None) return 0;
  // Rounds up, so with 5 seconds set and 1.2 gone it shows 4, and 0 appears only once the time is
  // up. The tiny subtraction keeps a rounding error in the clock, such as 2.0000000001 left, from
  // showing as 3.
  return std::max(0, static_cast<int>(std::ceil(seconds_ - (clock_.now() - openedAt_) - 1e-9)));
}

void AdPresenter::update() {
  if (stage_ == Stage::None) return;
  layout();
  const double elapsed = clock_.now() - openedAt_;

  if (stage_ == Stage::Video) {
    if (elapsed >= seconds_) {
      // Set before the hook runs, since pressClose() reads it to report the ad as completed.
      // showClosingPage() then leaves Stage::Video, which keeps the reward from being granted
      // again on the next update().
      rewarded_ = true;
      if (hooks_.rewarded) hooks_.rewarded();
      showClosingPage();
    } else {
      countdownText_->setText("Ad · reward in " + std::to_string(countdown()) + " s");
    }
  } else if (stage_ == Stage::Interstitial) {
    const int left = countdown();
    countdownText_->setText(left > 0 ? "Ad · close in " + std::to_string(left) + " s" : "Ad");
    closeButton_->setActive(left == 0);
  }

  // Works on the stage as the step above left it. With a reward at 15 seconds and closeEarlyAt_ at
  // 4, the viewer closes at 4 unrewarded; without it, the closing page opens at 15 and is closed a
  // second later. A closeEarlyAt_ of 15 or more has no effect, because the video stage is over by
  // then. An interstitial with a 5 second delay is closed at 6.
  if (viewer_ == Viewer::Simulated && stage_ != Stage::None) {
    const double now = clock_.now() - openedAt_;
    if (stage_ == Stage::Video && closeEarlyAt_ && now >= *closeEarlyAt_)
      pressClose();
    else if (stage_ == Stage::ClosingPage && clock_.now() - closingPageAt_ >= kViewerLinger)
      pressClose();
    else if (stage_ == Stage::Interstitial && now >= seconds_ + kViewerLinger)
      pressClose();
  }
}

// Without a clip the still card is already up, so only the text changes.
void AdPresenter::showClosingPage() {
  stage_ = Stage::ClosingPage;
  closingPageAt_ = clock_.now();
  clip_.reset();
  if (video_) {
    // The destroyed object can last out the frame, so its feed is detached first.
    video_->setFeed({});
    video_->object().destroy();
    video_ = nullptr;
    stillCard(*content_, ad_, [this] { pressAd(); });
  }
  countdownText_->setText("Reward earned");
}

// Null whenever there is nothing to press, which includes an interstitial still counting down, as
// its button is inactive.
const SceneObject* AdPresenter::closeButton() const {
  return stage_ != Stage::None && closeButton_ && closeButton_->activeInTree() ? closeButton_ : nullptr;
}

void AdPresenter::pressClose() {
  if (stage_ == Stage::None) return;
  if (stage_ == Stage::Interstitial && countdown() > 0) return;
  // An interstitial that may close is always completed; a rewarded ad only if its reward was
  // granted, so leaving the video early reports false.
  closeFullScreen(stage_ == Stage::Interstitial || rewarded_);
}

// A click is only reported: the ad stays open and its countdown runs on.
void AdPresenter::pressAd() {
  if (stage_ != Stage::None && hooks_.clicked) hooks_.clicked();
}

void AdPresenter::closeFullScreen(bool completed) {
  // Taken out first because dismiss() clears hooks_. The closed hook runs last, when the stage is
  // already None and the screen has been taken down.
  AdViewHooks hooks = std::move(hooks_);
  dismiss();
  if (hooks.closed) hooks.closed(completed);
}

// An interstitial that cannot be closed yet stays, and stays on the list, as
// its close button does.
void AdPresenter::backKey() {
  // The same countdown test as in pressClose(), so the back key and the close button start to work
  // at the same moment.
  const bool closable = stage_ != Stage::Interstitial || countdown() == 0;
  if (!closable) {
    if (OpenDialogs* dialogs = world_.services().find<OpenDialogs>())
      open_ = dialogs->opened("ad", [this] { backKey(); });
    return;
  }
  pressClose();
}

// Takes the ad down without calling a hook; closeFullScreen() is the way that reports. With no
// full-screen ad up it does nothing.
void AdPresenter::dismiss() {
  if (stage_ == Stage::None) return;
  open_ = {};
  stage_ = Stage::None;
  hooks_ = {};
  clip_.reset();
  if (video_) video_->setFeed({});
  // The bar, the content and the button are children of the screen and go with it, hence the
  // pointers cleared below.
  if (screen_) screen_->destroy();
  screen_ = nullptr;
  content_ = nullptr;
  video_ = nullptr;
  countdownText_ = nullptr;
  closeButton_ = nullptr;
  setMusicLowered(false);
}

int AdPresenter::showBanner(const Creative& ad, float topDp, AdViewHooks hooks) {
  layout();
  const Screen* screen = world_.services().find<Screen>();
  const float canvasFactor = layer_->get<Canvas>()->scaleFactor();
  const float pixelsPerDp = screen && screen->dpi() > 0 ? screen->dpi() / 160.0f : 1.0f;
  // Converts through pixels to canvas units. At 320 dpi a dp is 2 pixels; with a canvas factor of
  // 0.5 that makes 4 units, so the 50 dp strip is 200 units high. An unknown dpi counts as one
  // pixel per dp.
  const float unitsPerDp = pixelsPerDp / canvasFactor;
  const float height = kBannerDp * unitsPerDp;
  SceneObject& strip = rectChild(*layer_, "banner", {0, 1}, {1, 1}, {0, height}, {0, -topDp * unitsPerDp}, {0.5f, 1});
  paint(strip, Color::white());
  // Banners and native ads draw from one counter, so a handle never stands for one of each.
  const int handle = nextHandle_++;
  // Looks the banner up at press time instead of holding its hooks, so a press after hideBanner()
  // finds nothing and is ignored.
  onPress(strip, [this, handle] {
    if (auto it = banners_.find(handle); it != banners_.end() && it->second.hooks.clicked) it->second.hooks.clicked();
  });
  SceneObject& band = rectChild(strip, "band", {0, 0}, {0, 1}, {height * 1.1f, 0}, {0, 0}, {0, 0.5f});
  paint(band, ad.colour);
  picture(rectChild(band, "icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {height * 0.8f, height * 0.8f}), ad.icon);
  // The left edge lies at 1.8 + 0.3 = 2.1 strip heights, past the badge, which ends at 1.7.
  SceneObject& title = rectChild(strip, "title", {0, 0}, {1, 1}, {-height * 3.6f, 0}, {height * 0.3f, 0});
  label(title, ad.title + " · " + ad.tagline, height * 0.34f, kInk, true)
      .setAlignment(TextAlignX::Left, TextAlignY::Middle);
  SceneObject& action =
      rectChild(strip, "action", {1, 0.5f}, {1, 0.5f}, {height * 2.2f, height * 0.7f}, {-height * 0.2f, 0}, {1, 0.5f});
  paint(action, ad.colour, height * 0.35f);
  label(fill(action, "text"), ad.action, height * 0.3f, readableOn(ad.colour), true);
  SceneObject& badge =
      rectChild(strip, "badge", {0, 1}, {0, 1}, {height * 0.6f, height * 0.32f}, {height * 1.1f, 0}, {0, 1});
  paint(badge, Color{0.95f, 0.75f, 0.1f, 1});
  label(fill(badge, "text"), "Ad", height * 0.24f, kInk, true);
  banners_[handle] = {&strip, std::move(hooks)};
  if (banners_[handle].hooks.shown) banners_[handle].hooks.shown();
  return handle;
}

// An unknown or already hidden handle is ignored, and the closed hook is not called.
void AdPresenter::hideBanner(int banner) {
  const auto it = banners_.find(banner);
  if (it == banners_.end()) return;
  it->second.object->destroy();
  banners_.erase(it);
}

int AdPresenter::showNative(const Creative& ad, UiRect& container, AdViewHooks hooks) {
  layout();
  const int handle = nextHandle_++;
  SceneObject& card = fill(container.object(), "native ad");
  paint(card, Color::white(), 28);
  onPress(card, [this, handle] {
    if (auto it = natives_.find(handle); it != natives_.end() && it->second.hooks.clicked) it->second.hooks.clicked();
  });
  // Laid out in fractions of the container, so any template size fits.
  SceneObject& media = rectChild(card, "media", {0.04f, 0.34f}, {0.96f, 0.96f}, {0, 0});
  paint(media, ad.colour, 20);
  picture(rectChild(media, "icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {260, 260}), ad.icon);
  label(rectChild(card, "title", {0.05f, 0.19f}, {0.7f, 0.31f}, {0, 0}), ad.title, 64, kInk, true)
      .setAlignment(TextAlignX::Left, TextAlignY::Middle);
  label(rectChild(card, "body", {0.05f, 0.05f}, {0.7f, 0.18f}, {0, 0}), ad.tagline, 44, kInk)
      .setAlignment(TextAlignX::Left, TextAlignY::Middle);
  SceneObject& action = rectChild(card, "action", {0.72f, 0.08f}, {0.96f, 0.28f}, {0, 0});
  paint(action, ad.colour, 40);
  label(fill(action, "text"), ad.action, 44, readableOn(ad.colour), true);
  // Pinned by its top left corner to that of the media area, at a fixed size whatever the
  // container measures.
  SceneObject& badge = rectChild(card, "badge", {0.04f, 0.96f}, {0.04f, 0.96f}, {80, 50}, {0, 0}, {0, 1});
  paint(badge, Color{0.95f, 0.75f, 0.1f, 1}, 10);
  label(fill(badge, "text"), "Ad", 34, kInk, true);
  natives_[handle] = {&card, std::move(hooks)};
  if (natives_[handle].hooks.shown) natives_[handle].hooks.shown();
  return handle;
}

// Removes only the card; the container stays with its owner.
void AdPresenter::hideNative(int native) {
  const auto it = natives_.find(native);
  if (it == natives_.end()) return;
  it->second.object->destroy();
  natives_.erase(it);
}

void AdPresenter::setMusicLowered(bool on) {
  if (sound_) sound_->setMusicLowered(on);
}

}  // namespace eng::adsim
