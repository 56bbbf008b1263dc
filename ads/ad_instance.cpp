/*
 * Neutral defaults for a broker that drives no network: queries answer false and actions return
 * without raising any event, so a caller that waits for OnRewardClose after ShowReward hears
 * nothing from this base.
 */
#include "ads/ad_instance.h"

namespace glyph {

void ADInstance::InitAd(eng::SceneObject&) {}
bool ADInstance::IsNativeReady(std::string_view) { return false; }
bool ADInstance::IsRewardReady(std::string_view) { return false; }
bool ADInstance::IsInterReady(std::string_view) { return false; }
void ADInstance::ShowBanner() {}
void ADInstance::HideBanner() {}
bool ADInstance::IsCrossPromoReady() { return false; }
void ADInstance::ShowCrossPromo(eng::UiRect&) {}
void ADInstance::HideCrossPromo() {}
void ADInstance::ShowReward(std::string_view) {}
void ADInstance::ShowInter(std::string_view) {}
void ADInstance::ShowNative(eng::SceneObject&) {}
void ADInstance::HideNative() {}
// The text the analytics have always received from a broker without mediation.
std::string ADInstance::SceneState(std::string_view) { return "unkown"; }
// Loading raises no OnRewardReady here, and the readiness queries still answer false afterwards.
void ADInstance::LoadInter(std::string_view) {}
void ADInstance::LoadNative(std::string_view) {}
void ADInstance::LoadReward(std::string_view) {}

}  // namespace glyph
