/*
 * Enters the level classes in the component registry, each under a string name, with Level as its
 * base and with pointers to the data members that can be set from authored data.
 */
#include "levels/level_components.h"

#include "core/level.h"
#include "levels/bonus_level1.h"
#include "levels/bonus_level2.h"
#include "levels/draw_level.h"
#include "levels/half_level.h"
#include "levels/memo_level.h"
#include "levels/normallevel_manager.h"
#include "levels/shadow_level.h"
#include "platform/resources/component_registry.h"

namespace glyph {

// Each level type adds its registration here, one block per type. The core
// components (Level, LevelData, SetType) must be registered first.
void registerLevelComponents(eng::ComponentRegistry& registry) {
  registry.component<NormallevelManager>("NormallevelManager")
      .inherits<Level>()
      .field("FieldType", &NormallevelManager::FieldType)
      .field("normalPairs", &NormallevelManager::normalPairs);
  registry.component<BonusLevel1>("BonusLevel1").inherits<Level>().field("Group", &BonusLevel1::Group);
  registry.component<BonusLevel2>("BonusLevel2").inherits<Level>().field("Group", &BonusLevel2::Group);
  // Names no field of its own, so this entry adds only the type and its base.
  registry.component<DrawLevel>("DrawLevel").inherits<Level>();
  registry.component<HalfLevel>("HalfLevel")
      .inherits<Level>()
      .field("Group", &HalfLevel::Group)
      .field("Completions", &HalfLevel::Completions);
  registry.component<ShadowLevel>("ShadowLevel").inherits<Level>().field("Array", &ShadowLevel::Array);
  // Field names are plain strings that the compiler cannot check against the members. Case differs
  // between levels, "array" here and "Array" for ShadowLevel, and renaming a member leaves its
  // string unchanged.
  registry.component<MemoLevel>("MemoLevel")
      .inherits<Level>()
      .field("array", &MemoLevel::array)
      .field("fieldName", &MemoLevel::fieldName);
}

}  // namespace glyph
