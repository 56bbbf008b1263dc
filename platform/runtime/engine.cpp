#include "platform/runtime/engine.h"

#include <system_error>

#include "platform/resources/engine_components.h"
#include "platform/review/review_components.h"
#include "platform/store/data_directory.h"
#include "platform/store/memory_store.h"
#include "platform/store/sqlite_store.h"

namespace eng {

namespace {

std::unique_ptr<Settings> loadSettings(const EngineOptions& options, Log& log) {
  const auto gameFile = options.assetRoot / "settings.json";
  // Without a data directory there is no player override; a path that does
  // not exist reads as "no file".
  const auto overrideFile = options.dataDir ? *options.dataDir / "settings.json" : std::filesystem::path{};
  return std::make_unique<Settings>(Settings::load(gameFile, overrideFile, log));
}

std::unique_ptr<KeyValueStore> openStore(const EngineOptions& options, Log& log) {
  if (!options.dataDir) return std::make_unique<MemoryStore>();
  const DataDirectory dir(*options.dataDir);
  if (!dir.ensureExists(log)) return std::make_unique<MemoryStore>();
  // Opened while the rest of the engine and the graphics start; the first
  // call waits for it.
  return std::make_unique<SqliteStore>(dir.file(SqliteStore::kFileName), log, SqliteStore::Access::Write,
                                       SqliteStore::Opening::InBackground);
}

Log& configured(Log& log, const EngineOptions& options) {
  log.setEchoToStderr(options.logToStderr);
  if (options.dataDir) log.openFile(*options.dataDir / "glyph.log");
  return log;
}

}  // namespace

Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      settings_(loadSettings(options_, configured(log_, options_))),
      store_(openStore(options_, log_)),
      resources_(options_.assetRoot, log_),
      seeds_(options_.seed),
      routines_(clock_, &log_),
      tweens_(clock_, &log_),
      input_(&log_),
      sound_(std::make_unique<SoundManager>(resources_,
                                            SoundManager::Options{.openDevice = options_.audio, .driver = {}})),
      haptics_(log_),
      world_(std::make_unique<World>()) {
  screen_.setSize(options_.screenWidth, options_.screenHeight);
  registerEngineComponents(registry_);
  registerReviewComponents(registry_);
  frameDelta_.seconds = [this] { return clock_.deltaTime(); };
  events_ = std::make_unique<PointerRouter>(
      *world_, Vec2{static_cast<float>(screen_.width()), static_cast<float>(screen_.height())});

  Services& s = world_->services();
  s.provide(log_);
  s.provide(*settings_);
  s.provide<KeyValueStore>(*store_);
  s.provide(resources_);
  s.provide(registry_);
  s.provide(seeds_);
  s.provide(clock_);
  s.provide(routines_);
  s.provide(tweens_);
  s.provide(input_);
  s.provide(screen_);
  s.provide(*events_);
  s.provide(*sound_);
  s.provide(haptics_);
  s.provide(frameDelta_);
  s.provide(dialogs_);
}

Engine::~Engine() {
  if (storeCloser_.joinable()) storeCloser_.join();
  // Components say goodbye while every service is still alive.
  events_.reset();
  world_.reset();
}

void Engine::shutDown() {
  events_.reset();
  world_.reset();
  // The close's sync to disk waits on the disk, while what the program takes
  // down after needs only the processor.
  try {
    storeCloser_ = std::thread([store = std::move(store_)]() mutable { store.reset(); });
  } catch (const std::system_error&) {
    // No thread to be had: the store went with the task that was not started.
  }
}

void Engine::setInBackground(bool background) {
  if (background == background_) return;
  background_ = background;
  if (background)
    sound_->pause();
  else
    sound_->resume();
}

void Engine::frame(float realDt) {
  if (background_) return;
  clock_.advance(realDt);
  input_.beginFrame(clock_.realTimeSinceStartup());
  if (input_.pressed({Key::Escape})) {
    const std::string closed = dialogs_.closeNewest();
    if (!closed.empty()) log_.info("Escape closed " + closed);
  }
  events_->setScreenSize({static_cast<float>(screen_.width()), static_cast<float>(screen_.height())});
  events_->process(input_.pointer());
  world_->update();
  routines_.step();
  tweens_.step();
  sound_->update();
  world_->flushDestroyed();
}

}  // namespace eng
