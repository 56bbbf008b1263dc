#include "ads/ad_instance.h"

namespace glyph {

void ADInstance::InitAd(eng::SceneObject&) {}
bool ADInstance::IsRewardReady(std::string_view) { return false; }
bool ADInstance::IsCrossPromoReady() { return false; }
void ADInstance::ShowCrossPromo(eng::UiRect&) {}
void ADInstance::HideCrossPromo() {}
void ADInstance::ShowReward(std::string_view) {}
// The text the analytics have always received from a broker without mediation.
std::string ADInstance::SceneState(std::string_view) { return "unkown"; }
void ADInstance::LoadReward(std::string_view) {}

}  // namespace glyph
