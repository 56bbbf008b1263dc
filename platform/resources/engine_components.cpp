/*
 * Declares the engine's own component types, with the names and fields scene files use for them,
 * in a ComponentRegistry. Members bound with field are written as the value is read, while those
 * bound with property go through the component's setter after the scene's references are bound.
 * The strings are what files are matched against, so changing one breaks the files that use it.
 */
#include "platform/resources/engine_components.h"

#include "platform/gfx/line_strip.h"
#include "platform/gfx/particle_burst.h"
#include "platform/gfx/sprite_view.h"
#include "platform/input/camera.h"
#include "platform/shapes/box_shape.h"
#include "platform/shapes/circle_shape.h"
#include "platform/shapes/polygon_shape.h"
#include "platform/ui/animated_switch.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_live_picture.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_switch.h"
#include "platform/ui/ui_text.h"

namespace eng {

namespace {

// These types expose plain data members, so reading a field writes straight into the component and
// no setter runs.
void registerDrawing(ComponentRegistry& registry) {
  registry.component<SpriteView>("SpriteView")
      .field("sprite", &SpriteView::sprite)
      .field("color", &SpriteView::color)
      .field("order", &SpriteView::order)
      .field("silhouette", &SpriteView::silhouette);
  registry.component<LineStrip>("LineStrip")
      .field("points", &LineStrip::points)
      .field("width", &LineStrip::width)
      .field("startColor", &LineStrip::startColor)
      .field("endColor", &LineStrip::endColor)
      .field("order", &LineStrip::order);
  registry.component<ParticleBurst>("ParticleBurst")
      .field("count", &ParticleBurst::count)
      .field("lifetime", &ParticleBurst::lifetime)
      .field("minSpeed", &ParticleBurst::minSpeed)
      .field("maxSpeed", &ParticleBurst::maxSpeed)
      .field("gravity", &ParticleBurst::gravity)
      .field("startSize", &ParticleBurst::startSize)
      .field("endSize", &ParticleBurst::endSize)
      .field("startColor", &ParticleBurst::startColor)
      .field("endColor", &ParticleBurst::endColor)
      .field("sprite", &ParticleBurst::sprite)
      .field("shapeRadius", &ParticleBurst::shapeRadius)
      .field("duration", &ParticleBurst::duration)
      .field("order", &ParticleBurst::order)
      .field("playOnStart", &ParticleBurst::playOnStart);
}

void registerInputAndShapes(ComponentRegistry& registry) {
  registry.component<Camera>("Camera")
      .field("halfHeight", &Camera::halfHeight)
      .field("isMain", &Camera::isMain)
      .field("background", &Camera::background);
  // Must precede the three shapes below, because inherits copies the base's fields at the moment
  // it is called; a field declared on Shape afterwards would not reach them. Being abstract, Shape
  // gets no create function and serves for references and inheritance.
  registry.abstractComponent<Shape>("Shape").field("offset", &Shape::offset);
  // Ends up with offset, then size. Declaring offset again here would trip the duplicate check in
  // FieldSet::add.
  registry.component<BoxShape>("BoxShape").inherits<Shape>().field("size", &BoxShape::size);
  registry.component<CircleShape>("CircleShape").inherits<Shape>().field("radius", &CircleShape::radius);
  registry.component<PolygonShape>("PolygonShape").inherits<Shape>().field("points", &PolygonShape::points);
}

void registerUi(ComponentRegistry& registry) {
  // Enumerations are found by their C++ type, so the registered name may differ from it, as
  // SliderDirection does for UiSlider::Direction below. Registering the same type twice trips an
  // assert.
  registry.enumeration<TextAlignX>(
      "TextAlignX", {{"Left", TextAlignX::Left}, {"Center", TextAlignX::Center}, {"Right", TextAlignX::Right}});
  registry.enumeration<TextAlignY>(
      "TextAlignY", {{"Top", TextAlignY::Top}, {"Middle", TextAlignY::Middle}, {"Bottom", TextAlignY::Bottom}});
  registry.enumeration<UiSlider::Direction>("SliderDirection", {{"LeftToRight", UiSlider::Direction::LeftToRight},
                                                                {"BottomToTop", UiSlider::Direction::BottomToTop}});
  registry.enumeration<AnimatedSwitch::Motion>(
      "AnimatedSwitchMotion", {{"Pulse", AnimatedSwitch::Motion::Pulse}, {"Rock", AnimatedSwitch::Motion::Rock}});

  // The UI types up to UiSwitch use property throughout, so a value from a file takes the same
  // path through the setter as one set by code.
  registry.component<Canvas>("Canvas")
      .property("scaleFactor", &Canvas::setScaleFactor)
      .property("sortOrder", &Canvas::setSortOrder);
  registry.component<UiRect>("UiRect")
      .property("anchorMin", &UiRect::setAnchorMin)
      .property("anchorMax", &UiRect::setAnchorMax)
      .property("pivot", &UiRect::setPivot)
      .property("size", &UiRect::setSize)
      .property("anchorOffset", &UiRect::setAnchorOffset)
      .property("catchesPointer", &UiRect::setCatchesPointer);
  registry.component<UiImage>("UiImage")
      .property("sprite", &UiImage::setSprite)
      .property("color", &UiImage::setColor)
      .property("cornerRadius", &UiImage::setCornerRadius);
  registry.enumeration<UiLivePicture::Fit>("LivePictureFit", {{"Stretch", UiLivePicture::Fit::Stretch},
                                                              {"Contain", UiLivePicture::Fit::Contain},
                                                              {"Cover", UiLivePicture::Fit::Cover}});
  registry.component<UiLivePicture>("UiLivePicture").property("fit", &UiLivePicture::setFit);
  // Both alignments share one setter, so each callable replaces its own half and reads the other
  // back from the component. A file may then give either one alone. The value type is spelled out
  // because it cannot be deduced from a lambda.
  registry.component<UiText>("UiText")
      .property("text", &UiText::setText)
      .property("fontSize", &UiText::setFontSize)
      .property("color", &UiText::setColor)
      .property("bold", &UiText::setBold)
      .property<TextAlignX>("alignX", [](UiText& t, TextAlignX x) { t.setAlignment(x, t.alignY()); })
      .property<TextAlignY>("alignY", [](UiText& t, TextAlignY y) { t.setAlignment(t.alignX(), y); });
  registry.component<UiButton>("UiButton")
      .property("interactable", &UiButton::setInteractable)
      .property("pressedScale", &UiButton::setPressedScale);
  registry.component<UiSlider>("UiSlider")
      .property("value", &UiSlider::setValue)
      .property("fill", &UiSlider::setFill)
      .property("direction", &UiSlider::setDirection);
  // The two objects share setTargets in the same way, each keeping the other's present value. As
  // scene references, they are handed over only once bound; before that the held pointer is not
  // ready to use.
  registry.component<UiSwitch>("UiSwitch")
      .property<SceneObject*>("onObject", [](UiSwitch& s, SceneObject* o) { s.setTargets(o, s.offObject()); })
      .property<SceneObject*>("offObject", [](UiSwitch& s, SceneObject* o) { s.setTargets(s.onObject(), o); })
      .property("isOn", &UiSwitch::setOn);
  // Back to field: motion, amplitude and period are plain members, written in place.
  registry.component<AnimatedSwitch>("AnimatedSwitch")
      .field("motion", &AnimatedSwitch::motion)
      .field("amplitude", &AnimatedSwitch::amplitude)
      .field("period", &AnimatedSwitch::period);
}

}  // namespace

// Call once for each registry, since a second call would register the same names again and trip
// the asserts. The three groups do not depend on each other's order: the only inherits calls are
// in the shapes, next to their base.
void registerEngineComponents(ComponentRegistry& registry) {
  registerDrawing(registry);
  registerInputAndShapes(registry);
  registerUi(registry);
}

}  // namespace eng
