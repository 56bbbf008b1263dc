#include "ads/cross_promo_panel.h"

#include "platform/resources/reference_remap.h"
#include "platform/scene/services.h"
#include "platform/time/clock.h"
#include "platform/ui/ui_live_picture.h"
#include "platform/ui/ui_text.h"

namespace glyph {

CrossPromoPanel::~CrossPromoPanel() {
  if (eng::UiLivePicture* surface = player.get()) surface->setFeed({});
}

void CrossPromoPanel::Show(const PromoFile& promo, std::unique_ptr<eng::ClipPlayer> clip) {
  if (eng::UiText* label = Name.get()) label->setText(promo.gameName);
  clip_ = std::move(clip);
  eng::UiLivePicture* surface = player.get();
  if (clip_) {
    clip_->setLooping(true);
    clip_->setSpeed(kPlaybackSpeed);
    startedAt_ = now();
    present();
    // The clip is decoded only up to frames that are drawn.
    if (surface)
      surface->setFeed([this](eng::UiLivePicture&) {
        if (clip_ && clip_->showAt(now() - startedAt_)) present();
      });
  } else if (surface) {
    surface->setFeed({});
    surface->clear();
  }
}

void CrossPromoPanel::InstallClick() {
  if (OnClick) OnClick();
}

// Real time, as a video plays: it keeps moving while the game's time scale
// holds the board still.
double CrossPromoPanel::now() const { return world() ? services().get<eng::Clock>().realTimeSinceStartup() : 0; }

void CrossPromoPanel::present() {
  eng::UiLivePicture* surface = player.get();
  if (!surface || !clip_) return;
  surface->setPixels(clip_->width(), clip_->height(), &clip_->picture().data()->r);
}

void CrossPromoPanel::remapReferences(const eng::CloneMap& map) { eng::remapFields(map, Name, player); }

}  // namespace glyph
