// The game scene from the assets on a headless engine, started at a chosen
// level through the stored progress the game reads when it starts, and
// played by the autoplay player frame by frame without drawing.
#pragma once

#include <memory>
#include <optional>

#include "app/autoplay/autoplayer.h"
#include "app/game/game_session.h"
#include "core/game_manager.h"
#include "platform/base/log.h"
#include "platform/runtime/engine.h"

namespace glyph::autoplay::testing {

inline eng::EngineOptions headlessEngine(std::uint32_t seed) {
  return eng::EngineOptions::quiet(GLYPH_ASSET_DIR, seed);
}

struct StartAt {
  bool special = false;
  int index = 0;
};

// One game on its own engine. The session is made after the store has been
// given the level to start at.
class PlayedGame {
 public:
  static constexpr float kStep = 1.0f / 60.0f;

  // shownLevel: the level number the player sees (it decides the result
  // page's offers); the first level when absent.
  explicit PlayedGame(std::optional<StartAt> start = std::nullopt, std::uint32_t seed = 7,
                      std::optional<int> shownLevel = std::nullopt)
      : engine_(std::make_unique<eng::Engine>(headlessEngine(seed))), log_(engine_->log()) {
    if (shownLevel) engine_->store().setInt(GameManager::kLevelIdShowKey, *shownLevel);
    if (start) {
      eng::KeyValueStore& store = engine_->store();
      store.setInt(start->special ? GameManager::kSpecialLevelIdKey : GameManager::kNormalLevelIdKey, start->index);
      store.setInt(GameManager::kCurrIsNormalKey, start->special ? 0 : 1);
    }
    session_ = std::make_unique<GameSession>(*engine_);
  }

  eng::Engine& engine() { return *engine_; }
  const GameSession& session() const { return *session_; }
  GameSession& session() { return *session_; }
  const eng::LogCapture& log() const { return log_; }

  // Frames until the player is done or the frame budget is spent.
  void play(Autoplayer& player, long maxFrames) {
    for (long f = 0; f < maxFrames && !player.finished(); ++f) {
      player.beforeFrame();
      engine_->frame(kStep);
    }
  }

 private:
  std::unique_ptr<eng::Engine> engine_;
  eng::LogCapture log_;
  std::unique_ptr<GameSession> session_;
};

}  // namespace glyph::autoplay::testing
