/*
 * Keeps a tile's picture, identity and highlight in step with its scene object. SetData writes the
 * picture both to the component and to the renderer, while Release empties only the renderer, so
 * image still holds the last picture.
 */
#include "core/tile_desp.h"

#include "platform/gfx/sprite_view.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/services.h"
#include "platform/tween/tweens.h"

namespace glyph {
namespace {

constexpr float kPunchAmplitude = 0.1f;
constexpr float kPunchSeconds = 0.4f;
constexpr int kPunchOscillations = 2;
constexpr float kPunchElasticity = 1.0f;

}  // namespace

void TileDesp::SetData(const eng::Sprite& img, int newRow, int newColum) {
  image = img;
  row = newRow;
  colum = newColum;
  CorrectId = newRow;
  if (auto* renderer = object().get<eng::SpriteView>()) renderer->sprite = img;
}

void TileDesp::OnSelect() {
  if (world()) {
    eng::Tweens& tweens = services().get<eng::Tweens>();
    // Completing comes before the scale reset because a finished tween may leave its own end scale
    // behind.
    tweens.complete(object(), false);
    object().setLocalScale(eng::Vec3::one());
    const eng::Vec3 amplitude{kPunchAmplitude, kPunchAmplitude, kPunchAmplitude};
    tweens.punchScale(object(), amplitude, kPunchSeconds, kPunchOscillations, kPunchElasticity);
  }
  showHighlight(true);
}

void TileDesp::OnUnselect() { showHighlight(false); }

void TileDesp::Release() {
  if (auto* renderer = object().get<eng::SpriteView>()) renderer->sprite = {};
}

void TileDesp::showHighlight(bool on) const {
  // The child count is checked so that a tile without a highlight can still be selected.
  if (object().childCount() > 0) object().child(0).setActive(on);
}

}  // namespace glyph
