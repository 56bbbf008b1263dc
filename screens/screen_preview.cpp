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
#include "platform/base/log.h"
#include "platform/review/review_prompt.h"
#include "platform/scene/world.h"
#include "platform/store/settings.h"
#include "platform/time/routines.h"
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

}  // namespace

void ScreenPreview::start() {
  const eng::Settings* settings = services().find<eng::Settings>();
  if (!settings || settings->json(kSettingsKey).is_null()) return;
  if (auto* routines = services().find<eng::Routines>()) routines->start(*this, openLater());
}

// The game controller starts its level in the first frame; the page opens
// on top of that, one frame later.
eng::Routine ScreenPreview::openLater() {
  co_await eng::nextFrame();
  open();
}

void ScreenPreview::open() {
  const nlohmann::json& request = services().get<eng::Settings>().json(kSettingsKey);
  eng::Log* log = services().find<eng::Log>();
  GameManager* game = GameManager::Instance;
  if (!request.is_object() || !game) {
    if (log) log->warning("preview: needs an object setting and a game controller");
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
  if (log) log->info("preview: opening the " + page + " page");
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
  } else if (page != "game" && log) {
    log->warning("preview: unknown page \"" + page + "\" (finish, settings, game)");
  }
}

}  // namespace glyph
