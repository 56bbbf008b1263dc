/*
 * Tells the component registry which C++ members scene data may fill, and under which names. The
 * enumeration and the plain records come first, then the components, ending with the manager whose
 * fields refer to much of the scene. The quoted names are the contract with scene files: a member
 * can be renamed in C++ alone, but changing its string breaks the scenes that use it.
 */
#include "core/core_components.h"

#include "core/field_controller.h"
#include "core/game_manager.h"
#include "core/game_pages.h"
#include "core/level.h"
#include "core/picture_sets.h"
#include "core/set_type.h"
#include "core/tile_desp.h"
#include "core/tiles_container.h"
#include "platform/gfx/line_strip.h"
#include "platform/gfx/particle_burst.h"
#include "platform/resources/component_registry.h"
#include "platform/review/review_prompt.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace glyph {

void registerCoreComponents(eng::ComponentRegistry& registry) {
  // Each name is paired with its own enumerator, so reordering SetType does not change what a name
  // in a scene means. A new enumerator needs an entry here before scenes can name it.
  registry.enumeration<SetType>("SetType", {{"Set_3_3", SetType::Set_3_3},
                                            {"Set_3_3_3", SetType::Set_3_3_3},
                                            {"Set_4_4", SetType::Set_4_4},
                                            {"Set_4_4_4", SetType::Set_4_4_4},
                                            {"Set_5_5", SetType::Set_5_5},
                                            {"Set_5_5_5", SetType::Set_5_5_5},
                                            {"Fill", SetType::Fill},
                                            {"Memo", SetType::Memo}});
  registry.record<Sprites>("Sprites").field("sprites", &Sprites::sprites);
  registry.record<LevelData>("LevelData").field("AllSprites", &LevelData::AllSprites);
  registry.record<SpriteContainer>("SpriteContainer").field("content", &SpriteContainer::content);
  registry.record<TilesContainer>("TilesContainer").field("tiles", &TilesContainer::tiles);

  registry.component<TileDesp>("TileDesp")
      .field("image", &TileDesp::image)
      .field("row", &TileDesp::row)
      .field("colum", &TileDesp::colum)
      .field("CorrectId", &TileDesp::CorrectId);
  // AllTiles is a vector of TilesContainer, the record registered above.
  registry.component<FieldController>("FieldController").field("AllTiles", &FieldController::AllTiles);
  // The base has no authored fields; registering it lets references pick a
  // level as "@Levels/normal_01:Level" and level types inherit from it.
  registry.abstractComponent<Level>("Level");
  // The controller's pages, as it sees them; the pages register their own types.
  registry.abstractComponent<ResultPage>("ResultPage");
  registry.abstractComponent<SettingsPanel>("SettingsPanel");

  // hintBtn and HintBtn are two fields that differ only in case: the first is the rect that slides
  // in, the second the object switched on and off. Keep both spellings.
  registry.component<GameManager>("GameManager")
      .field("allNormalLevels", &GameManager::allNormalLevels)
      .field("allSpecialLevels", &GameManager::allSpecialLevels)
      .field("finishPage", &GameManager::finishPage)
      .field("fingerPreg", &GameManager::fingerPreg)
      .field("hintBtn", &GameManager::hintBtn)
      .field("HintBtn", &GameManager::HintBtn)
      .field("scoreDesp", &GameManager::scoreDesp)
      .field("currLevelDesp", &GameManager::currLevelDesp)
      .field("linePref", &GameManager::linePref)
      .field("Fields", &GameManager::Fields)
      .field("finishEff", &GameManager::finishEff)
      .field("settingPage", &GameManager::settingPage)
      .field("CrossContainer", &GameManager::CrossContainer)
      .field("ratingPrompt", &GameManager::ratingPrompt);
}

}  // namespace glyph
