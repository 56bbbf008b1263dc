/*
 * Finds out which kind of play a level needs from its runtime class and gives that kind a name for
 * reports. A class that matches none of the known ones becomes Unknown, and typeNameOf can then
 * still tell which class it was.
 */
#include "app/autoplay/level_kind.h"

#include <typeinfo>

#include "infra/type_name.h"
#include "levels/bonus_level1.h"
#include "levels/bonus_level2.h"
#include "levels/draw_level.h"
#include "levels/half_level.h"
#include "levels/memo_level.h"
#include "levels/normallevel_manager.h"
#include "levels/shadow_level.h"

namespace glyph::autoplay {

LevelKind kindOf(const Level& level) {
  // The first cast that succeeds decides, so a class derived from another one tested here has to
  // come before its base.
  if (dynamic_cast<const NormallevelManager*>(&level)) return LevelKind::PairLinking;
  if (dynamic_cast<const HalfLevel*>(&level)) return LevelKind::Half;
  if (dynamic_cast<const ShadowLevel*>(&level)) return LevelKind::Shadow;
  if (dynamic_cast<const MemoLevel*>(&level)) return LevelKind::Memory;
  if (dynamic_cast<const BonusLevel1*>(&level)) return LevelKind::GapFilling;
  if (dynamic_cast<const BonusLevel2*>(&level)) return LevelKind::TwoArea;
  if (dynamic_cast<const DrawLevel*>(&level)) return LevelKind::Tap;
  return LevelKind::Unknown;
}

std::string_view kindName(LevelKind kind) {
  switch (kind) {
    case LevelKind::PairLinking:
      return "pair-linking";
    case LevelKind::Half:
      return "half";
    case LevelKind::Shadow:
      return "shadow";
    case LevelKind::Memory:
      return "memory";
    case LevelKind::GapFilling:
      return "gap-filling";
    case LevelKind::TwoArea:
      return "two-area";
    case LevelKind::Tap:
      return "tap";
    // There is no default case, so a compiler can warn when a new kind has no name.
    case LevelKind::Unknown:
      break;
  }
  return "unknown";
}

// typeid on a reference to a polymorphic object yields the class of the actual object, not Level.
std::string typeNameOf(const Level& level) { return unqualifiedTypeName(typeid(level)); }

}  // namespace glyph::autoplay
