// A real engine for the screens' tests: memory store, no audio, no stderr
// noise, a phone screen of the test's choosing, and frames of a fixed step.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/base/log.h"
#include "platform/runtime/engine.h"

namespace glyph::testing {

inline constexpr float kStep = 1.0f / 60.0f;

inline eng::EngineOptions headlessOptions(int width = 1080, int height = 1920) {
  eng::EngineOptions o = eng::EngineOptions::quiet(GLYPH_ASSET_DIR, 7);
  o.screenWidth = width;
  o.screenHeight = height;
  return o;
}

class EngineTest : public ::testing::Test {
 protected:
  explicit EngineTest(int width = 1080, int height = 1920)
      : engine(std::make_unique<eng::Engine>(headlessOptions(width, height))), log(engine->log()) {}

  eng::World& world() { return engine->world(); }
  // Frames of the fixed step until at least this much game time has passed.
  void run(float seconds) {
    const int frames = static_cast<int>(seconds / kStep + 0.5f);
    for (int i = 0; i < frames; ++i) engine->frame(kStep);
  }
  void frame() { engine->frame(kStep); }

  std::unique_ptr<eng::Engine> engine;
  eng::LogCapture log;
};

}  // namespace glyph::testing
