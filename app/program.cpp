#include "app/program.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <thread>
#include <vector>

#include "app/asset_lookup.h"
#include "app/autoplay/autoplay_run.h"
#include "app/frame_pacer.h"
#include "app/startup_timer.h"
#include "app/stored_progress.h"
#include "app/window_habits.h"
#include "app/window_place.h"
#include "platform/adsim/ad_simulation.h"
#include "platform/base/regular_file.h"
#include "platform/input/camera.h"
#include "platform/input/key_script.h"
#include "platform/input/pointer_script.h"
#include "platform/render/offscreen_target.h"
#include "platform/render/png_file.h"
#include "platform/render/renderer.h"
#include "platform/render/sdl_session.h"
#include "platform/render/window.h"
#include "platform/resources/scene_read_ahead.h"
#include "platform/runtime/engine.h"
#include "platform/store/data_directory.h"
#include "platform/store/directory_lock.h"
#include "platform/store/sqlite_store.h"

namespace glyph {

namespace {

constexpr float kHeadlessStep = 1.0f / 60.0f;
// Without screenshots asked for, a headless run keeps one frame a second.
constexpr long kDefaultShotEvery = 60;
constexpr int kHiddenWaitMs = 100;

// What a run draws on and how long it lasts, decided before the engine starts.
struct RunPlan {
  bool headless = false;
  std::string headlessReason;  // set when the program chose headless itself
  std::optional<long> frames;
  std::optional<float> fixedDt;
  std::optional<std::filesystem::path> lastShot;
  long shotEvery = 0;
  std::filesystem::path shotDir;
  std::optional<std::filesystem::path> contactSheet;  // autoplay's pictures of the levels
};

// What a run keeps once it knows whether it is headless: the options as
// given, and for a headless run the defaults that still show what it played
// (a step of game time, a frame count unless autoplay ends by itself, kept
// frames unless autoplay keeps its own pictures).
void planOutputs(RunPlan& plan, const Options& options, const eng::DataDirectory& data, bool autoplaying) {
  plan.frames = options.frames;
  plan.fixedDt = options.fixedDt;
  plan.lastShot = options.screenshot;
  plan.shotEvery = options.screenshotEvery;
  plan.shotDir = options.screenshotDir;
  plan.contactSheet = options.contactSheet;
  if (options.noContactSheet)
    plan.contactSheet.reset();
  else if (plan.headless && autoplaying && !plan.contactSheet)
    plan.contactSheet = data.path() / "autoplay" / "contact-sheet.png";
  if (!plan.headless) return;
  if (!plan.frames && !autoplaying) plan.frames = kDefaultHeadlessFrames;
  if (!plan.fixedDt) plan.fixedDt = kHeadlessStep;
  if (!plan.lastShot && plan.shotEvery == 0 && !autoplaying) {
    plan.shotDir = data.path() / "screenshots";
    plan.shotEvery = kDefaultShotEvery;
    plan.lastShot = plan.shotDir / "last.png";
  }
}

std::string describeNoDisplay() { return "no display is available (DISPLAY and WAYLAND_DISPLAY are unset)"; }

// The pointer steps and the key steps of one script file.
struct Scripts {
  eng::PointerScript pointer;
  eng::KeyScript keys;
};

std::optional<Scripts> readScript(const std::filesystem::path& path, std::ostream& err) {
  const eng::RegularFileRead file = eng::readRegularFile(path);
  if (!file.content) {
    err << "glyph: cannot read the script " << path.string() << ": " << file.error << "\n";
    return std::nullopt;
  }
  std::string error;
  auto pointer = eng::PointerScript::parse(*file.content, path.string(), error);
  auto keys = pointer ? eng::KeyScript::parse(*file.content, path.string(), error) : std::nullopt;
  if (!keys) {
    err << "glyph: " << error << "\n";
    return std::nullopt;
  }
  return Scripts{std::move(*pointer), std::move(*keys)};
}

// Screenshots go where the player can find them; a folder that cannot be
// made is a bad command line, found before anything runs.
bool prepareFolder(const std::filesystem::path& dir, std::ostream& err) {
  if (dir.empty()) return true;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec || !std::filesystem::is_directory(dir)) {
    err << "glyph: cannot create the folder " << dir.string() << ": " << (ec ? ec.message() : "not a folder") << "\n";
    return false;
  }
  return true;
}

// Reads the store the game would open in this data directory, without
// starting anything else, and without changing anything: a missing store
// reads as a first start, a damaged or unreadable one is reported and left.
int printStoredProgress(const eng::DataDirectory& data, std::ostream& out, std::ostream& err) {
  eng::Log log;
  log.setEchoToStderr(true);
  const std::filesystem::path file = data.file(eng::SqliteStore::kFileName);
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    err << "glyph: no progress is stored in " << data.path().string() << "; a first start begins with\n";
    out << describe(StoredGameProgress{}) << "\n";
    return 0;
  }
  const eng::SqliteStore store(file, log, eng::SqliteStore::Access::ReadOnly);
  out << describe(readStoredProgress(store)) << "\n";
  return store.persistent() ? 0 : 1;
}

// The data directory must be a folder (or nothing yet); a file or a device
// in its place would silently keep nothing.
bool checkDataDirectory(const eng::DataDirectory& data, std::ostream& err) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(data.path(), ec);
  if (!std::filesystem::exists(status) || std::filesystem::is_directory(status)) return true;
  err << "glyph: the data directory " << data.path().string() << " is not a folder\n";
  return false;
}

std::filesystem::path numberedShot(const std::filesystem::path& dir, long frame) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%06ld.png", frame);
  return dir / name;
}

// The parts the frame loop drives; the window, the autoplay player and the
// window's habits are there only when the run has them.
struct FrameLoopParts {
  eng::Engine& engine;
  eng::Renderer& renderer;
  eng::RenderTarget& target;
  eng::Window* window;
  autoplay::AutoplayRun* autoplay;
  WindowHabits* habits;
  const RunPlan& plan;
  bool noDraw;
  StartupTimer& startup;
};

struct FrameLoopResult {
  long frames = 0;
  int shotsWritten = 0;
  bool shotFailed = false;
};

// Frame after frame: the window's events, the autoplay player's move, one
// engine frame, then drawing and the frames kept, until the planned frames
// are run, the window closes or the autoplay player is done.
FrameLoopResult runFrames(const FrameLoopParts& parts) {
  using Clock = std::chrono::steady_clock;
  eng::Engine& engine = parts.engine;
  eng::Renderer& renderer = parts.renderer;
  eng::RenderTarget& target = parts.target;
  eng::Window* window = parts.window;
  autoplay::AutoplayRun* autoplay = parts.autoplay;
  WindowHabits* habits = parts.habits;
  const RunPlan& plan = parts.plan;
  eng::Log& log = engine.log();
  FramePacer pacer(window ? window->refreshRate() : 60, window ? window->vsync() : false);
  FrameLoopResult result;
  auto writeShot = [&](const std::filesystem::path& path) {
    if (eng::saveFramePng(target, path, log, eng::PngPacking::Fast))
      ++result.shotsWritten;
    else
      result.shotFailed = true;
  };

  auto previous = Clock::now();
  long& frame = result.frames;
  bool quit = false;
  while (!quit && (!plan.frames || frame < *plan.frames)) {
    if (window) {
      const eng::WindowEvents events = window->pollEvents();
      // The renderer paints only what changed; what the window lost is not.
      if (events.redraw) renderer.repaintAll();
      for (const eng::PointerEvent& e : events.pointer) engine.input().pushEvent(e);
      for (const eng::KeyPress& k : events.keys) engine.input().pushKey(k);
      quit = events.quitRequested;
      habits->afterEvents(events.minimized, events.focused);
      if ((events.minimized || engine.inBackground()) && !quit) {
        // Paused, or nothing to show: sleep on the event queue instead of
        // running frames, drawing again only what was uncovered.
        if (events.redraw && !events.minimized) {
          renderer.draw(engine.world());
          renderer.present();
        }
        window->waitForEvent(kHiddenWaitMs);
        previous = Clock::now();
        continue;
      }
    }
    const eng::PixelSize size = target.pixelSize();
    engine.screen().setSize(size.width, size.height);

    if (autoplay) {
      autoplay->beforeFrame();
      if (autoplay->finished()) break;
    }
    const auto now = Clock::now();
    const float realDt = std::chrono::duration<float>(now - previous).count();
    previous = now;
    engine.frame(plan.fixedDt.value_or(realDt));
    if (habits && !habits->afterFrame()) quit = true;
    ++frame;
    if (frame == 1) parts.startup.mark("first update");

    const bool lastFrame = quit || (plan.frames && frame == *plan.frames);
    const bool everyShot = plan.shotEvery > 0 && frame % plan.shotEvery == 0;
    const bool keepForAutoplay = autoplay && autoplay->wantsPicture();
    // Without drawing, only the frames that are kept are drawn.
    if (parts.noDraw && plan.headless && !everyShot && !(plan.lastShot && lastFrame) && !keepForAutoplay) continue;
    renderer.draw(engine.world());
    if (everyShot) writeShot(numberedShot(plan.shotDir, frame));
    if (plan.lastShot && lastFrame) writeShot(*plan.lastShot);
    if (keepForAutoplay) autoplay->keepPicture(target.capture());
    renderer.present();
    if (frame == 1) {
      parts.startup.mark("first draw");
      log.info(parts.startup.report());
    }
    // A frame in which nothing changed is not shown, so the display does not
    // pace it: the wait makes up its period, and input cuts it short.
    if (window)
      window->waitForEvent(static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                pacer.delayAfterFrame(Clock::now(), renderer.lastFrameChanged()))
                                                .count()));
  }
  return result;
}

}  // namespace

int runProgram(const Options& options, const SceneBuilder& buildScene, std::ostream& out, std::ostream& err,
               std::string_view readAheadScene) {
  StartupTimer startup;
  std::optional<Scripts> script;
  if (options.script) {
    script = readScript(*options.script, err);
    if (!script) return 2;
  }
  const eng::DataDirectory data = eng::DataDirectory::resolve(options.dataDir);
  if (!checkDataDirectory(data, err)) return 2;
  if (options.printProgress) return printStoredProgress(data, out, err);
  // One game per data directory. Where no lock can be taken (a folder that
  // cannot be made or written) nothing can be kept either, which the run
  // says at its end.
  std::error_code dirError;
  std::filesystem::create_directories(data.path(), dirError);
  const eng::DirectoryLock lock(data.path());
  if (lock.state() == eng::DirectoryLock::State::Taken) {
    err << "glyph: the data directory " << data.path().string() << " is in use by another running game"
        << (lock.holder() > 0 ? " (process " + std::to_string(lock.holder()) + ")" : std::string()) << "\n";
    return 1;
  }
  const AssetLookup lookup = findAssets(builtInAssetPlaces(options.assetDir));
  if (!lookup.found) {
    err << "glyph: " << describeMissingAssets(lookup) << "\n";
    return 2;
  }
  const std::filesystem::path assets = *lookup.found;
  // Read and parsed on worker threads while the engine and the graphics start.
  auto readAhead = readAheadScene.empty() ? nullptr : std::make_shared<eng::SceneReadAhead>(assets, readAheadScene);

  RunPlan plan;
  plan.headless = options.headless;
  if (!plan.headless && !eng::displayAvailable()) {
    plan.headless = true;
    plan.headlessReason = describeNoDisplay();
  }

  eng::EngineOptions engineOptions;
  engineOptions.assetRoot = assets;
  engineOptions.dataDir = data.path();
  engineOptions.screenWidth = options.headlessSize.width;
  engineOptions.screenHeight = options.headlessSize.height;
  engineOptions.seed = options.seed;
  engineOptions.audio = !plan.headless;
  // The game talks to its tracker; GLYPH_OFFLINE keeps a run on this machine.
  engineOptions.network = std::getenv("GLYPH_OFFLINE") == nullptr;
  // Autoplay reports each level itself; the game's log lines go to the log file only.
  std::optional<int> autoplayLevels = options.autoplay;
  if (!autoplayLevels && plan.headless) autoplayLevels = options.headlessAutoplay;
  if (autoplayLevels) engineOptions.logToStderr = false;
  eng::Engine engine(engineOptions);
  engine.resources().useSceneReadAhead(std::move(readAhead));
  eng::Log& log = engine.log();
  log.info("content: " + assets.string());
  startup.mark("engine");

  // Video only for a window: headless drawing needs no display at all.
  std::unique_ptr<eng::SdlSession> session;
  std::unique_ptr<eng::Window> window;
  if (!plan.headless) {
    eng::nameApplication(kAppId);
    session = eng::SdlSession::open(eng::SdlSession::Video::On, log);
    eng::WindowSettings windowSettings;
    windowSettings.place = readWindowPlace(engine.store());
    if (std::filesystem::is_regular_file(assets / kWindowIconFile))
      windowSettings.icon = eng::loadImageFile(assets / kWindowIconFile, log);
    if (session) window = eng::Window::open(windowSettings, log);
    if (!window) {
      plan.headless = true;
      plan.headlessReason = "the window cannot be opened";
      session.reset();
      if (!autoplayLevels && options.headlessAutoplay) {
        autoplayLevels = options.headlessAutoplay;
        log.setEchoToStderr(false);
      }
    }
  }
  if (!session) session = eng::SdlSession::open(eng::SdlSession::Video::Off, log);
  if (!session) {
    err << "glyph: the graphics library cannot start (see the log)\n";
    return 1;
  }

  planOutputs(plan, options, data, autoplayLevels.has_value());
  if (!prepareFolder(plan.shotDir, err)) return 2;
  if (plan.contactSheet && !prepareFolder(plan.contactSheet->parent_path(), err)) return 2;
  if (plan.lastShot && !prepareFolder(plan.lastShot->parent_path(), err)) return 2;
  if (!plan.headlessReason.empty())
    out << "glyph: " << plan.headlessReason << "; running headless at " << options.headlessSize.width << "x"
        << options.headlessSize.height << "\n";

  std::unique_ptr<eng::OffscreenTarget> offscreen;
  if (plan.headless) {
    offscreen = eng::OffscreenTarget::create({options.headlessSize.width, options.headlessSize.height}, log);
    if (!offscreen) {
      err << "glyph: the off-screen frame cannot be made (see the log)\n";
      return 1;
    }
  }
  startup.mark("graphics");
  eng::RenderTarget& target = window ? static_cast<eng::RenderTarget&>(*window) : *offscreen;
  const eng::PixelSize startSize = target.pixelSize();
  engine.screen().setSize(startSize.width, startSize.height);
  if (window) engine.screen().setDpi(window->dpi());

  BuiltScene scene = buildScene(engine, options);
  if (!scene.errors.empty()) {
    err << "glyph: the game cannot start:\n";
    for (const std::string& e : scene.errors) err << "  " << e << "\n";
    return 1;
  }
  startup.mark("scene");
  // A player closes the ads, at a window or the autoplay player through the
  // pointer; in any other run a simulated viewer does.
  if (auto* ads = engine.world().services().find<eng::adsim::AdSimulation>())
    ads->presenter().setViewer(window || autoplayLevels ? eng::adsim::AdPresenter::Viewer::Player
                                                        : eng::adsim::AdPresenter::Viewer::Simulated);
  if (script) {
    eng::Camera* camera = eng::Camera::findMain(engine.world());
    engine.input().play(std::move(script->pointer), camera ? camera->weakAs<eng::Camera>() : eng::Weak<eng::Camera>{});
    engine.input().play(std::move(script->keys));
  }

  using Clock = std::chrono::steady_clock;
  std::unique_ptr<autoplay::AutoplayRun> autoplay;
  if (autoplayLevels) {
    autoplay::AutoplayRunOptions run;
    run.player.levels = *autoplayLevels;
    run.player.mistakes = options.mistakes;
    run.player.seed = options.seed.value_or(static_cast<std::uint32_t>(Clock::now().time_since_epoch().count()));
    run.contactSheet = plan.contactSheet;
    autoplay = std::make_unique<autoplay::AutoplayRun>(engine, run, out);
  }

  const float pictureMegabytes =
      engine.settings().getFloat("picture_budget_mb", static_cast<float>(eng::TextureCache::kDefaultBudget >> 20));
  eng::Renderer renderer(target,
                         {assets, eng::FontFiles::systemDefaults(), data.path() / "cache",
                          static_cast<std::size_t>(std::clamp(pictureMegabytes, 1.0f, 4096.0f) * 1048576.0f)},
                         log);
  std::optional<WindowHabits> habits;
  if (window) habits.emplace(engine, controlsOf(*window));

  const FrameLoopResult ran = runFrames({engine, renderer, target, window.get(), autoplay.get(),
                                         habits ? &*habits : nullptr, plan, options.noDraw, startup});
  const long frame = ran.frames;
  const int shotsWritten = ran.shotsWritten;
  const bool shotFailed = ran.shotFailed;

  const eng::TextureCache::Stats textures = renderer.textures().stats();
  log.info("textures: " + std::to_string(textures.textures) + " held, " + std::to_string(textures.bytes) +
           " bytes of decoded pixels, " + std::to_string(textures.evictions) + " let go to stay within the budget");
  if (plan.headless || shotsWritten > 0) {
    out << "glyph: ran " << frame << (frame == 1 ? " frame" : " frames") << (plan.headless ? " headless" : "");
    if (shotsWritten > 0) {
      std::vector<std::string> places;
      if (plan.shotEvery > 0) places.push_back((plan.shotDir / "").string());
      if (plan.lastShot && (plan.shotEvery == 0 || plan.lastShot->parent_path() != plan.shotDir))
        places.push_back(plan.lastShot->string());
      out << "; wrote " << shotsWritten << (shotsWritten == 1 ? " screenshot" : " screenshots") << " to "
          << places.front() << (places.size() > 1 ? " and " + places.back() : "");
    }
    out << "\n";
  }
  bool ok = true;
  if (shotFailed) {
    err << "glyph: a screenshot could not be written (see the log)\n";
    ok = false;
  }
  if (autoplay && !autoplay->finish(log)) ok = false;
  // A run that seemed to play on while nothing reached the disk says so.
  if (const std::string notKept = engine.store().progressNotKept(); !notKept.empty()) {
    log.error("progress was not kept: " + notKept);
    err << "glyph: progress was not kept: " << notKept << "\n";
    ok = false;
  }
  // The pictures made on this run are saved on a worker while the game comes
  // down (its world, then its store with its last sync to disk), before the
  // renderer that waits for them.
  renderer.textures().savePicturesNow();
  habits.reset();
  autoplay.reset();
  scene.owner.reset();
  engine.shutDown();
  return ok ? 0 : 1;
}

int runProgramFromArgs(std::string_view programName, std::span<const std::string_view> args,
                       const SceneBuilder& buildScene, std::ostream& out, std::ostream& err,
                       std::string_view readAheadScene) {
  const ParsedOptions parsed = parseOptions(args);
  switch (parsed.outcome) {
    case ParsedOptions::Outcome::Help:
      out << usageText(programName);
      return 0;
    case ParsedOptions::Outcome::Error:
      err << programName << ": " << parsed.error << "\n";
      return 2;
    case ParsedOptions::Outcome::Run:
      break;
  }
  return runProgram(parsed.options, buildScene, out, err, readAheadScene);
}

}  // namespace glyph
