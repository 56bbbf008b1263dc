/*
 * Answers full-screen ads and the review prompt with pointer events, one step per frame. A running
 * gesture comes first, then the ad, then the prompt, so the prompt is not looked at while an ad
 * fills the screen. Both handlers remember whether their overlay was up on the last look: the
 * change to up resets the counters and lifts a held finger, and the change to down publishes the
 * result for the take methods to collect. A true result means the frame is used up, even if
 * nothing was pushed.
 */
#include "app/autoplay/overlay_player.h"

#include <array>

#include "app/autoplay/move.h"
#include "core/game_manager.h"
#include "platform/adsim/ad_presenter.h"
#include "platform/adsim/ad_simulation.h"
#include "platform/input/input.h"
#include "platform/input/pointer_state.h"
#include "platform/review/review_answer.h"
#include "platform/review/review_prompt.h"
#include "platform/runtime/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/ui_rect.h"

namespace glyph::autoplay {
namespace {

// A player glances at an early close button before pressing it, and reads
// the prompt before answering.
constexpr int kEarlyCloseFrames = 45;
constexpr int kReadPromptFrames = 20;

// None for a null object, one without a UiRect or a collapsed frame; callers then press nothing
// and try again on a later frame.
std::optional<eng::Vec2> centreOf(const eng::SceneObject* object, eng::Vec2 screenSizePx) {
  const auto* rect = object ? object->get<eng::UiRect>() : nullptr;
  if (!rect) return std::nullopt;
  const eng::UiFrame frame = rect->screenFrame(screenSizePx);
  if (frame.collapsed()) return std::nullopt;
  return frame.screenBounds().center();
}

}  // namespace

bool OverlayPlayer::act(const std::function<void(const eng::PointerEvent&)>& push) {
  if (feed(push)) return true;
  if (actOnAd(push)) return true;
  return actOnPrompt(push);
}

bool OverlayPlayer::feed(const std::function<void(const eng::PointerEvent&)>& push) {
  if (!gesture_) return false;
  // A finished gesture is dropped without using up the frame, so the overlay is looked at again at
  // once.
  if (gesture_->done()) {
    gesture_.reset();
    return false;
  }
  push(gesture_->next());
  return true;
}

bool OverlayPlayer::liftFinger(const std::function<void(const eng::PointerEvent&)>& push) {
  const eng::PointerState& pointer = engine_.input().pointer();
  if (!pointer.held) return false;
  // Lifted over the overlay, the press clicks nothing: the button it armed
  // is no longer the one under the finger.
  push({eng::PointerEvent::Kind::Up, pointer.position});
  return true;
}

void OverlayPlayer::tapAt(eng::Vec2 screenPoint) {
  // The point is already in screen pixels, so the mapping handed to the gesture returns it
  // unchanged.
  gesture_.emplace(
      Move::tap(screenPoint), [](eng::Vec2 p) { return p; }, pace_);
}

bool OverlayPlayer::actOnAd(const std::function<void(const eng::PointerEvent&)>& push) {
  auto* ads = engine_.world().services().find<eng::adsim::AdSimulation>();
  if (!ads) return false;
  const eng::adsim::AdPresenter& presenter = ads->presenter();
  using Stage = eng::adsim::AdPresenter::Stage;
  if (!presenter.fullScreen()) {
    if (adUp_) {
      adUp_ = false;
      watched_ = Watched{rewardedSeen_};
    }
    return false;
  }
  if (!adUp_) {
    adUp_ = true;
    adFrames_ = 0;
    rewardedSeen_ = false;
    // The stage is tested first, so an ad that does not open as a video draws no number from the
    // shared rng and leaves its sequence as it was.
    closeEarly_ = presenter.stage() == Stage::Video && std::bernoulli_distribution(mistakes_)(rng_);
    if (liftFinger(push)) return true;
  }
  // Frames spent feeding a gesture return before this point and are not counted.
  ++adFrames_;
  const Stage stage = presenter.stage();
  if (stage == Stage::ClosingPage || stage == Stage::Interstitial) rewardedSeen_ = true;
  const bool pressNow = stage == Stage::ClosingPage || stage == Stage::Interstitial ||
                        (stage == Stage::Video && closeEarly_ && adFrames_ >= kEarlyCloseFrames);
  if (pressNow)
    if (auto at = centreOf(presenter.closeButton(), engine_.screen().size())) {
      tapAt(*at);
      feed(push);
    }
  return true;
}

bool OverlayPlayer::actOnPrompt(const std::function<void(const eng::PointerEvent&)>& push) {
  GameManager* game = GameManager::Instance;
  const eng::ReviewPrompt* prompt = game ? game->ratingPrompt : nullptr;
  if (!prompt || !prompt->showing()) {
    // Moving pressed_ out here means a dialog that closes without a press reports no answer.
    if (promptUp_) answer_ = std::exchange(pressed_, std::nullopt);
    promptUp_ = false;
    return false;
  }
  if (!promptUp_) {
    promptUp_ = true;
    promptFrames_ = 0;
    pressed_.reset();
    if (liftFinger(push)) return true;
  }
  // One answer per dialog: it closes as the press is released.
  if (pressed_ || ++promptFrames_ < kReadPromptFrames) return true;
  // Mostly later, now and then each of the others.
  struct Choice {
    const char* path;
    eng::ReviewAnswer answer;
  };
  static constexpr std::array<Choice, 4> kChoices{{{eng::ReviewPrompt::kLaterPath, eng::ReviewAnswer::Postpone},
                                                   {eng::ReviewPrompt::kRatePath, eng::ReviewAnswer::Rate},
                                                   {eng::ReviewPrompt::kFeedbackPath, eng::ReviewAnswer::Feedback},
                                                   {eng::ReviewPrompt::kNeverPath, eng::ReviewAnswer::Refuse}}};
  // The weights follow the order of kChoices and add up to 10, so Postpone comes up in half the
  // draws and Feedback in one of ten.
  const std::size_t pick = std::discrete_distribution<std::size_t>({5, 2, 1, 2})(rng_);
  // If the button cannot be located, pressed_ stays empty and the next frame draws a new choice.
  if (auto at = centreOf(prompt->object().find(kChoices[pick].path), engine_.screen().size())) {
    tapAt(*at);
    pressed_ = eng::reviewAnswerName(kChoices[pick].answer);
    feed(push);
  }
  return true;
}

}  // namespace glyph::autoplay
