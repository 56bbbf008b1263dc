#include "app/autoplay/autoplayer.h"

#include <cmath>
#include <typeinfo>

#include "ads/vantad_manager.h"
#include "app/autoplay/board_reader.h"
#include "app/autoplay/drop_planner.h"
#include "app/autoplay/link_planner.h"
#include "app/autoplay/memory_planner.h"
#include "app/autoplay/result_page.h"
#include "app/autoplay/tap_planner.h"
#include "core/board_view.h"
#include "core/game_manager.h"
#include "core/level.h"
#include "infra/type_name.h"
#include "platform/input/camera.h"
#include "platform/runtime/engine.h"
#include "platform/ui/ui_frame.h"
#include "platform/ui/ui_rect.h"
#include "screens/finish.h"

namespace glyph::autoplay {

namespace {

// Frames to give the game to come up before the player gives up on it.
constexpr long kGameStartFrames = 120;
// A level has just been set up: let its first frames pass.
constexpr int kStartSettleFrames = 6;
// After a move, before looking at the board again; from then on the board
// says itself while it is still busy with the move.
constexpr int kLookAgainFrames = 2;
// After a press on the result page, before looking at it again.
constexpr int kResultSettleFrames = 20;
// The chance that two tiles are joined by two taps rather than a drag.
constexpr double kTapLinkChance = 0.3;
// The picture of a level is kept once this much of its board is done.
constexpr float kPictureShare = 0.3f;
// Such a level waits this long for the hint button (which slides in 5 s into
// a level once a video is ready) before its first move.
constexpr long kHintWaitFrames = 7 * 60;

}  // namespace

Autoplayer::Autoplayer(eng::Engine& engine, AutoplayConfig config, LevelReport report)
    : engine_(engine),
      config_(config),
      report_(std::move(report)),
      rng_(config.seed),
      overlay_(engine, rng_, config.mistakes, config.pace) {}

void Autoplayer::beforeFrame() {
  pictureDue_ = false;
  if (finished_) return;
  ++frame_;
  GameManager* game = GameManager::Instance;
  if (!game) {
    if (frame_ > kGameStartFrames) {
      problem_ = "the scene has no game controller";
      finished_ = true;
    }
    return;
  }
  if (overlay()) return;
  switch (phase_) {
    case Phase::WaitStart: {
      bool special = false;
      int index = -1;
      Level* level = activeLevel(*game, special, index);
      const bool pageUp = game->finishPage && game->finishPage->object().activeInTree();
      if (!level || pageUp) {
        // The game's first level, or the next one after a result page.
        if (++waiting_ > (records_.empty() ? kGameStartFrames : config_.frameLimit)) {
          problem_ = records_.empty() ? "no level of the game's lists is active"
                                      : "no level started after the last one was left";
          finished_ = true;
        }
        return;
      }
      beginLevel(*game, *level);
      play(*game, *level);
      return;
    }
    case Phase::Playing:
      if (level_) play(*game, *level_);
      return;
    case Phase::Result:
      result(*game);
      return;
  }
}

bool Autoplayer::overlay() {
  const bool covered = overlay_.act([this](const eng::PointerEvent& e) { push(e); });
  if (auto watched = overlay_.takeWatched()) {
    run_.ads.push_back((askedFor_.empty() ? std::string("ad") : askedFor_) + (watched->paid ? " paid" : " skipped"));
    askedFor_.clear();
  }
  if (auto answer = overlay_.takeAnswer()) run_.rating = *answer;
  if (!covered) {
    overlayFrames_ = 0;
    return false;
  }
  // The level's own gesture does not go on under an ad.
  gesture_.reset();
  if (++overlayFrames_ > config_.frameLimit) giveUp(Outcome::TimedOut, "an ad or dialog stayed on screen");
  return true;
}

bool Autoplayer::pressHint(GameManager& game) {
  if (!hintDue_ || !game.HintBtn || !game.HintBtn->activeInTree() || !game.hintBtn) return false;
  // Only once it has slid in all the way.
  const eng::Vec3 at = game.hintBtn->anchorOffset();
  if (std::abs(at.x - game.hitOrigPos.x) > 0.5f || std::abs(at.y - game.hitOrigPos.y) > 0.5f) return false;
  const eng::UiFrame frame = game.hintBtn->screenFrame(engine_.screen().size());
  if (frame.collapsed()) return false;
  hintDue_ = false;
  askedFor_ = "hint";
  gesture_.emplace(
      Move::tap(frame.screenBounds().center()), [](eng::Vec2 p) { return p; }, config_.pace);
  feedGesture();
  return true;
}

Level* Autoplayer::activeLevel(const GameManager& game, bool& special, int& index) const {
  for (const bool fromSpecial : {false, true}) {
    const auto& list = fromSpecial ? game.allSpecialLevels : game.allNormalLevels;
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i] && list[i]->object().activeInTree()) {
        special = fromSpecial;
        index = static_cast<int>(i);
        return list[i];
      }
  }
  return nullptr;
}

void Autoplayer::beginLevel(GameManager& game, Level& level) {
  if (!progressStarted_) {
    StoredProgress start{game.LevelId_show(), game.score(), 0, 0};
    int titles = 1;
    if (const Finish* page = Finish::of(game)) {
      start.iqProgress = page->currIqProgress();
      start.titleIndex = page->currTitleIndex();
      titles = static_cast<int>(page->allTitleIcons.size());
    }
    progress_ = ProgressModel(start, titles);
    progressStarted_ = true;
  }
  run_ = {};
  waiting_ = 0;
  activeLevel(game, run_.special, run_.index);
  run_.shownNumber = game.LevelId_show();
  const BoardView view = level.board();
  if (view.play != BoardPlay::None)
    run_.kind = std::string(view.kind);
  else
    run_.typeName = unqualifiedTypeName(typeid(level));
  level_ = &level;
  memory_.forget();
  gesture_.reset();
  hintDue_ = std::bernoulli_distribution(config_.hints)(rng_);
  settle_ = kStartSettleFrames;
  pictureTaken_ = false;
  phase_ = Phase::Playing;
}

void Autoplayer::play(GameManager& game, Level& level) {
  ++run_.frames;
  if (game.finishPage && game.finishPage->object().activeInTree()) {
    releasePointer();
    phase_ = Phase::Result;
    settle_ = 0;
    return;
  }
  // Before anything that may wait: a result page that never opens must not
  // hold the player for ever.
  if (run_.frames > config_.frameLimit) return giveUp(Outcome::TimedOut, "it was not finished in time");
  if (feedGesture()) {
    if (!pictureTaken_ && gesture_ && gesture_->progress() >= 0.5f && !pictureDue_ &&
        level.board().solvedShare() >= kPictureShare)
      pictureDue_ = true;
    return;
  }
  const BoardView view = level.board();
  if (view.play == BoardPlay::None) return giveUp(Outcome::UnknownKind, "its kind is not known to the player");
  if (view.busy) return;  // still moving, or solved and the result page on its way
  if (settle_ > 0) {
    --settle_;
    return;
  }
  if (pressHint(game)) return;
  if (hintDue_ && run_.frames < kHintWaitFrames && run_.mistakes == 0) {
    VANTADManager* ads = VANTADManager::Instance;
    if (ads && ads->IsRewardReady(VANTADManager::kMutePosition, "glyphcrown")) return;
  }
  const bool mistake = std::bernoulli_distribution(config_.mistakes)(rng_);
  const bool preferTaps = std::bernoulli_distribution(kTapLinkChance)(rng_);
  std::optional<Move> move = plan(view, false, preferTaps);
  if (!move) return;
  // Only a move that differs from the right one counts as wrong: on some
  // boards there is nothing wrong left to do.
  if (mistake)
    if (std::optional<Move> wrong = plan(view, true, preferTaps); wrong && *wrong != *move) {
      move = wrong;
      ++run_.mistakes;
    }
  const eng::Camera* camera = eng::Camera::findMain(engine_.world());
  if (!camera) return giveUp(Outcome::TimedOut, "the scene has no main camera to aim through");
  gesture_.emplace(
      *move,
      [camera](eng::Vec2 world) {
        return camera->worldToScreen(eng::Vec3{world, 0}).xy();
      },
      config_.pace);
  feedGesture();
}

std::optional<Move> Autoplayer::plan(const BoardView& view, bool mistake, bool preferTaps) {
  switch (view.play) {
    case BoardPlay::Link:
      return planLink(readLinkBoard(view), {mistake, preferTaps});
    case BoardPlay::Drop:
      return planDrop(readDropBoard(view), mistake);
    case BoardPlay::Flip:
      return planMemory(readMemoryBoard(view, memory_), mistake);
    case BoardPlay::Tap:
      return planTap(readTapBoard(view), mistake);
    case BoardPlay::None:
      break;
  }
  return std::nullopt;
}

void Autoplayer::result(GameManager& game) {
  ++run_.frames;
  const Finish* page = Finish::of(game);
  const eng::Vec2 screen = engine_.screen().size();
  const ResultPageView view = page ? readResultPage(*page, screen) : ResultPageView{};
  if (!view.shown) {
    releasePointer();
    endLevel(run_.outcome);
    return;
  }
  if (!pictureTaken_ && !pictureDue_) pictureDue_ = true;  // no move came late enough: the page will do
  run_.outcome = view.passed ? Outcome::Solved : Outcome::Failed;
  if (run_.frames > config_.frameLimit)
    return giveUp(Outcome::TimedOut, "its result page offered no button to press in time");
  if (feedGesture()) return;
  if (settle_ > 0) {
    --settle_;
    return;
  }
  std::vector<std::string> names;
  for (const ResultButton& b : view.buttons) names.push_back(b.name);
  VANTADManager* ads = VANTADManager::Instance;
  const bool videoReady = ads && ads->IsRewardReady(VANTADManager::kMutePosition, "glyphcrown");
  const auto choice = chooseResultButton(names, videoReady);
  if (!choice) return;
  const std::string& pressed = view.buttons[*choice].name;
  if (pressed == result_buttons::kIqOffer) askedFor_ = "boost";
  if (pressed == result_buttons::kSpecialOffer) askedFor_ = "special";
  gesture_.emplace(
      Move::tap(view.buttons[*choice].centre), [](eng::Vec2 p) { return p; }, config_.pace);
  settle_ = kResultSettleFrames;
  feedGesture();
}

void Autoplayer::giveUp(Outcome outcome, const std::string& why) {
  releasePointer();
  endLevel(outcome);
  problem_ = "level " + std::to_string(run_.shownNumber) + " (" + (run_.special ? "special " : "normal ") +
             std::to_string(run_.index) + ", " + std::string(kindName(run_)) + "): " + why;
  finished_ = true;
}

void Autoplayer::endLevel(Outcome outcome) {
  run_.outcome = outcome;
  records_.push_back(run_);
  progress_.levelLeft(run_);
  if (report_) report_(run_);
  level_ = nullptr;
  phase_ = Phase::WaitStart;
  if (static_cast<int>(records_.size()) >= config_.levels) finished_ = true;
}

bool Autoplayer::feedGesture() {
  if (!gesture_) return false;
  if (gesture_->done()) {
    gesture_.reset();
    settle_ = std::max(settle_, phase_ == Phase::Playing ? kLookAgainFrames : 0);
    return false;
  }
  push(gesture_->next());
  return true;
}

void Autoplayer::releasePointer() {
  gesture_.reset();
  if (pointerDown_) push({eng::PointerEvent::Kind::Up, pointerAt_});
}

void Autoplayer::push(const eng::PointerEvent& event) {
  pointerAt_ = event.position;
  if (event.kind == eng::PointerEvent::Kind::Down) pointerDown_ = true;
  if (event.kind == eng::PointerEvent::Kind::Up) pointerDown_ = false;
  engine_.input().pushEvent(event);
}

}  // namespace glyph::autoplay
