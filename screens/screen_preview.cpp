#include "screens/screen_preview.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "ads/ad_instance.h"
#include "ads/cross_promo_view.h"
#include "ads/vantad_manager.h"
#include "core/game_manager.h"
#include "core/saturating.h"
#include "platform/adsim/ad_simulation.h"
#include "platform/base/log.h"
#include "platform/input/screen.h"
#include "platform/review/review_prompt.h"
#include "platform/scene/world.h"
#include "platform/store/settings.h"
#include "platform/time/routines.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "screens/finish.h"

namespace glyph {
namespace {

// Answers rewarded-video queries with "ready" when asked to (and shows
// nothing), and serves the cross-promotion panel when asked to.
class PreviewBroker final : public ADInstance {
 public:
  PreviewBroker(bool videos, bool crossPromo) : videos_(videos), crossPromo_(crossPromo) {}

  void InitAd(eng::SceneObject& root) override {
    if (!crossPromo_ || !root.world()) return;
    view_.emplace(*root.world());
    view_->Init();
    click_ = view_->OnClick.subscribe(
        [this](ADInstance* sender, const AdEventArgs& args) { HandleCrossPromoClick(sender, args); });
  }
  bool IsRewardReady(std::string_view) override { return videos_; }
  bool IsCrossPromoReady() override { return view_ && view_->IsReady(); }
  void ShowCrossPromo(eng::UiRect& container) override {
    if (view_) view_->ShowCrossPromo(&container);
  }
  void HideCrossPromo() override {
    if (view_) view_->Hide();
  }

 private:
  bool videos_;
  bool crossPromo_;
  std::optional<CrossPromoView> view_;
  AdEvent::Subscription click_;
};

template <class T>
T valueOr(const nlohmann::json& request, const char* key, T def) {
  const auto it = request.find(key);
  if (it == request.end()) return def;
  try {
    return it->get<T>();
  } catch (const nlohmann::json::exception&) {
    return def;
  }
}

// One of the stand-in networks' ads on screen, held there until the run ends.
void showAd(const nlohmann::json& request, eng::World& world, eng::Log& log) {
  auto* ads = world.services().find<eng::adsim::AdSimulation>();
  const std::string kind = valueOr<std::string>(request, "ad", "");
  if (!ads) {
    log.warning("preview: no ad networks to show an ad with");
    return;
  }
  eng::adsim::AdPresenter& presenter = ads->presenter();
  presenter.setViewer(eng::adsim::AdPresenter::Viewer::Player);
  const eng::adsim::Creative& ad = ads->sandbox().network(valueOr<std::string>(request, "ad_network", "ggo")).creative;
  const double seconds = valueOr(request, "ad_seconds", 15.0);
  if (kind == "rewarded") {
    presenter.showRewarded(ad, seconds, std::nullopt, {});
  } else if (kind == "interstitial") {
    presenter.showInterstitial(ad, seconds, {});
  } else if (kind == "banner") {
    const eng::Screen& screen = world.services().get<eng::Screen>();
    const float dpi = screen.dpi() > 0 ? screen.dpi() : eng::Screen::kStandardDpi;
    const float heightDp = static_cast<float>(screen.height()) * eng::Screen::kStandardDpi / dpi;
    presenter.showBanner(ad, std::max(0.0f, heightDp - 50), {});
  } else if (kind == "native") {
    // A template as a page of the game would hold one: a panel in the middle.
    eng::SceneObject& canvas = world.create("native ad template");
    canvas.add<eng::Canvas>().setSortOrder(100);
    eng::SceneObject& slot = canvas.createChild("slot");
    eng::UiRect& rect = slot.add<eng::UiRect>();
    rect.setSize({940, 760});
    rect.setAnchorOffset({0, -80, 0});
    presenter.showNative(ad, rect, {});
  } else {
    log.warning("preview: unknown ad \"" + kind + "\" (rewarded, interstitial, banner, native)");
  }
}

}  // namespace

void ScreenPreview::start() {
  if (services().get<eng::Settings>().json(kSettingsKey).is_null()) return;
  services().get<eng::Routines>().start(*this, openLater());
}

// The game controller starts its level in the first frame; the page opens
// on top of that, one frame later.
eng::Routine ScreenPreview::openLater() {
  co_await eng::nextFrame();
  open();
}

void ScreenPreview::open() {
  const nlohmann::json& request = services().get<eng::Settings>().json(kSettingsKey);
  eng::Log& log = services().get<eng::Log>();
  GameManager* game = GameManager::Instance;
  if (!request.is_object() || !game) {
    log.warning("preview: needs an object setting and a game controller");
    return;
  }
  const bool videos = valueOr(request, "videos", false);
  const bool crossPromo = valueOr(request, "cross_promo", false);
  if (videos || crossPromo) {
    if (VANTADManager* ads = VANTADManager::Instance) {
      auto broker = std::make_unique<PreviewBroker>(videos, crossPromo);
      broker->InitAd(ads->object());
      ads->setBroker(std::move(broker));
    }
  }

  const std::string page = valueOr<std::string>(request, "page", "game");
  log.info("preview: opening the " + page + " page");
  if (page == "settings") {
    game->OnSettingsClick();
  } else if (Finish* shown = Finish::of(*game); page == "finish" && shown) {
    Finish& finish = *shown;
    if (request.contains("progress")) finish.setCurrIqProgress(valueOr(request, "progress", 0));
    if (request.contains("title")) finish.setCurrTitleIndex(valueOr(request, "title", 0));
    const int level = valueOr(request, "level", 7);
    const bool passed = valueOr(request, "passed", true);
    game->setLevelId_show(level);
    // The score of a player who solved every level on the way: ten for each
    // level before this one, and for this one when it was solved.
    game->setScore(valueOr(request, "score", saturatingMultiply(10, passed ? level : saturatingAdd(level, -1))));
    finish.Show(passed, level, valueOr(request, "special", false));
    // The store-review prompt, as a solved level asks for it, whatever its pacing says.
    if (valueOr(request, "rating", false) && game->ratingPrompt)
      game->ratingPrompt->request([game](eng::ReviewAnswer a) { game->RatingCallBack(a); });
  } else if (page != "game") {
    log.warning("preview: unknown page \"" + page + "\" (finish, settings, game)");
  }
  if (request.contains("ad") && world()) showAd(request, *world(), log);
}

}  // namespace glyph
