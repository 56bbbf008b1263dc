#include "ads/mediation/debug_utils.h"

#include <atomic>

#include "platform/base/log.h"

namespace glyph {
namespace {

std::atomic<eng::Log*>& target() {
  static std::atomic<eng::Log*> log{nullptr};
  return log;
}

// Lines written before the game hands over its log still reach a reader.
eng::Log& fallback() {
  static eng::Log log;
  return log;
}

eng::Log& current() {
  eng::Log* log = target().load();
  return log ? *log : fallback();
}

}  // namespace

void DebugUtils::DebugLog(std::string_view text) { current().info(text); }

void DebugUtils::DebugError(std::string_view text) { current().error(text); }

void DebugUtils::SetLog(eng::Log* log) { target().store(log); }

}  // namespace glyph
