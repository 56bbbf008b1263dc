// The fixed strings the game shares between its parts: the tutorial keys of
// the level types in the persistent store, the gameplay event names, and the
// rewarded-video positions.
#pragma once

#include <string_view>

namespace glyph {

class GameConstant {
 public:
  GameConstant() = delete;

  // Tutorial keys: 1 once a level of that type has been solved.
  static constexpr std::string_view NormalLevelTutor = "normal_level_tutor";
  static constexpr std::string_view HalfLevelTutor = "half_level_tutor";
  static constexpr std::string_view ShadowLevelTutor = "shadow_level_tutor";
  static constexpr std::string_view MemoLevelTutor = "memo_level_tutor";
  static constexpr std::string_view BonusLevel1Tutor = "bonus_level1_tutor";
  static constexpr std::string_view BonusLevel2Tutor = "bonus_level2_tutor";
  // The stored key is spelt this way on players' devices; it must not change.
  static constexpr std::string_view DrawLevelTutor = "draw_leve_tutor";

  // Analytics event names.
  static constexpr std::string_view GameStart = "game_start";
  static constexpr std::string_view GameFinish = "game_finish";
  static constexpr std::string_view VideoClick = "game_video_button_click";

  // Rewarded-video positions (also logged as values).
  static constexpr std::string_view Hint = "hint";
  static constexpr std::string_view IqBoost = "IA_boost";
  static constexpr std::string_view SpecialLevel = "special_level";
};

}  // namespace glyph
