// The cross-promotion popup's controller: holds the promotion picked last,
// makes and removes the popup from its template, and on a tap opens the
// promoted app's store page and reports the click to the tracker. One per
// process, on its own object "CrossPromo" kept across scenes; waking up it
// asks the platform for the advertising identifier the click report sends.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "ads/promo_file.h"
#include "ads/promo_utils.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/weak.h"

namespace eng {
class UiRect;
class World;
}  // namespace eng

namespace glyph {

class CrossPromo : public eng::ComponentOf<CrossPromo> {
 public:
  static constexpr std::string_view kPopupTemplate = "Scenes/ui/cross_promo_popup";

  // The live controller; made on a new object "CrossPromo", kept across
  // scenes, when there is none.
  static CrossPromo& Instance(eng::World& world);
  static CrossPromo* Instance() { return instance_.get(); }

  CrossPromo() = default;
  // A copy starts empty: no promotion, popup or handlers of the original.
  CrossPromo(const CrossPromo& other) : ComponentOf(other) {}
  ~CrossPromo() override;

  std::function<void()> OnClosed;  // a popup on screen was removed
  std::function<void()> OnClick;   // the popup was tapped
  // A promotion was picked; empty when there was nothing to pick.
  std::function<void(const std::optional<glyph::PromoFile>&)> OnLoaded;

  bool initialized = false;
  std::optional<glyph::PromoFile> PromoFile;  // the promotion picked last
  eng::Weak<eng::SceneObject> popup;          // the popup on screen
  std::unique_ptr<eng::SceneObject> popupTemplate;

  // Once: listens to the catalogue's picks (making the catalogue).
  void Initialize();
  // Asks the catalogue for the next promotion.
  void Load();
  // Replaces any popup on screen by a new one for the promotion picked last,
  // placed in container. False, showing nothing, when no promotion is
  // picked, no container is given or the template cannot be read.
  bool ShowCrossPromo(eng::UiRect* container);
  // Removes the popup on screen, if any, and runs OnClosed.
  void Hide();

  // Made when the controller wakes up in a world offering the OS and the
  // network utilities; null otherwise (clicks then go unreported).
  PromoUtils* utils() const { return utils_.get(); }

 protected:
  void awake() override;
  void onDestroy() override;

 private:
  void requestAdvertisingIdentifier();
  void HandleReady(const std::optional<glyph::PromoFile>& promo);
  void HandleClick();
  bool loadTemplate();

  std::unique_ptr<PromoUtils> utils_;
  bool templateFailed_ = false;
  inline static eng::Weak<CrossPromo> instance_;
};

}  // namespace glyph
