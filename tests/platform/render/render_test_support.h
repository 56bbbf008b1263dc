// A headless renderer for tests: an SDL session without video, an off-screen
// frame and a renderer drawing into it, torn down in the right order.
#pragma once

#include <memory>

#include "platform/base/log.h"
#include "platform/render/offscreen_target.h"
#include "platform/render/renderer.h"
#include "platform/render/sdl_session.h"

namespace eng::testing {

struct HeadlessRenderer {
  explicit HeadlessRenderer(PixelSize size, RendererSettings settings = {}) {
    log.setEchoToStderr(false);
    if (settings.assetDir.empty()) settings.assetDir = GLYPH_ASSET_DIR;
    session = SdlSession::open(SdlSession::Video::Off, log);
    if (session) target = OffscreenTarget::create(size, log);
    if (target) renderer = std::make_unique<Renderer>(*target, std::move(settings), log);
  }
  ~HeadlessRenderer() {
    renderer.reset();
    target.reset();
    session.reset();
  }

  Log log;
  std::unique_ptr<SdlSession> session;
  std::unique_ptr<OffscreenTarget> target;
  std::unique_ptr<Renderer> renderer;
};

}  // namespace eng::testing
