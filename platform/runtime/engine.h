// The engine as one object: it owns the world and every engine service,
// offers the services to the world's components, and runs one frame at a
// time in a fixed order. The program, the tests and the tools all drive the
// game through it; only the window and the renderer live outside.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "platform/audio/haptics.h"
#include "platform/audio/sound_manager.h"
#include "platform/base/log.h"
#include "platform/gfx/frame_delta_hook.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/resources/component_registry.h"
#include "platform/resources/resources.h"
#include "platform/runtime/random_seeds.h"
#include "platform/scene/world.h"
#include "platform/store/key_value_store.h"
#include "platform/store/settings.h"
#include "platform/time/clock.h"
#include "platform/time/routines.h"
#include "platform/tween/tweens.h"
#include "platform/ui/open_dialogs.h"
#include "platform/ui/pointer_router.h"

namespace eng {

struct EngineOptions {
  std::filesystem::path assetRoot;
  // The player's data directory (store, settings override, log file). None
  // keeps everything in memory, as tests want.
  std::optional<std::filesystem::path> dataDir;
  int screenWidth = 1080;
  int screenHeight = 1920;
  std::optional<std::uint32_t> seed;
  bool logToStderr = true;
  // Sounds through the audio device; off for tests and headless tools.
  bool audio = true;
  // Requests may leave this machine. Off, only loopback addresses are
  // reached and every other request fails at once: tests and tools never
  // touch the outside network, while a server they start on 127.0.0.1 still
  // answers. The glyph program turns it on.
  bool network = false;

  // Headless and silent, everything kept in memory: what tests, benchmarks
  // and tools run the game's content with.
  static EngineOptions quiet(std::filesystem::path assetRoot, std::optional<std::uint32_t> seed = {}) {
    EngineOptions o;
    o.assetRoot = std::move(assetRoot);
    o.seed = seed;
    o.logToStderr = false;
    o.audio = false;
    return o;
  }
};

class Engine {
 public:
  explicit Engine(EngineOptions options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  const EngineOptions& options() const { return options_; }
  Log& log() { return log_; }
  Settings& settings() { return *settings_; }
  KeyValueStore& store() { return *store_; }
  Resources& resources() { return resources_; }
  ComponentRegistry& registry() { return registry_; }
  RandomSeeds& seeds() { return seeds_; }
  Clock& clock() { return clock_; }
  Routines& routines() { return routines_; }
  Tweens& tweens() { return tweens_; }
  Input& input() { return input_; }
  Screen& screen() { return screen_; }
  PointerRouter& events() { return *events_; }
  SoundManager& sound() { return *sound_; }
  Haptics& haptics() { return haptics_; }
  World& world() { return *world_; }
  // The dialogs open on top of the game; the back key closes the newest.
  OpenDialogs& dialogs() { return dialogs_; }

  // In the background (the window minimised or unfocused, the app behind
  // another on a phone) the game stands still: frames do nothing at all and
  // the music and sounds are paused, until it comes back.
  void setInBackground(bool background);
  bool inBackground() const { return background_; }

  // One frame of realDt seconds: the clock advances; the pointer is read;
  // the interface handles it (button clicks); components update (the
  // current level reads its input here); routines and tweens step; what was
  // destroyed during the frame is freed. Drawing is the caller's, after.
  // The back key (Escape) pressed in the frame closes the newest open
  // dialog, before the interface sees the pointer. Nothing happens in the
  // background.
  void frame(float realDt);

  // Takes the game down ahead of the engine itself: the world goes, then the
  // store is closed (its last writes synced to disk, on a worker that the
  // engine waits for as it goes), while the log and the settings stay for
  // what the program takes down after. Neither the world nor the store may
  // be used after it.
  void shutDown();

 private:
  EngineOptions options_;
  Log log_;
  std::unique_ptr<Settings> settings_;
  std::unique_ptr<KeyValueStore> store_;
  std::thread storeCloser_;  // see shutDown
  Resources resources_;
  ComponentRegistry registry_;
  RandomSeeds seeds_;
  Clock clock_;
  Routines routines_;
  Tweens tweens_;
  Input input_;
  Screen screen_;
  std::unique_ptr<SoundManager> sound_;
  Haptics haptics_;
  FrameDeltaHook frameDelta_;
  OpenDialogs dialogs_;
  bool background_ = false;
  // Last: the world goes first, while the services its components use on
  // their way out are still there.
  std::unique_ptr<World> world_;
  std::unique_ptr<PointerRouter> events_;
};

}  // namespace eng
