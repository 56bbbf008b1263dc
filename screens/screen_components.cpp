/*
 * Ties each component type, and the members a layout may set, to the strings used in scene files.
 * Those strings must match the scene files exactly, so renaming one here means changing the
 * layouts too, while the C++ names can change freely.
 */
#include "screens/screen_components.h"

#include "platform/resources/component_registry.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"
#include "screens/button_binding.h"
#include "screens/canvas_screen_auto_fix.h"
#include "screens/error_cross_controller.h"
#include "screens/finish.h"
#include "screens/ios_screen_header_fix.h"
#include "screens/main_camera_auto_fix.h"
#include "screens/screen_preview.h"
#include "screens/setting_page.h"

namespace glyph {

void registerScreenComponents(eng::ComponentRegistry& registry) {
  // The two run-time handles are left out because the page fills them itself.
  registry.component<Finish>("Finish")
      .field("progress", &Finish::progress)
      .field("successContent", &Finish::successContent)
      .field("failContent", &Finish::failContent)
      .field("progressDesp", &Finish::progressDesp)
      .field("tileName", &Finish::tileName)
      .field("tileIcon", &Finish::tileIcon)
      .field("allTitles", &Finish::allTitles)
      .field("allTitleIcons", &Finish::allTitleIcons);
  // The six types from here on register a name alone; CanvasScreenAutoFix::scaleRatio, for one, is
  // computed at start and not offered as a field.
  registry.component<SettingPage>("SettingPage");
  registry.component<MainCameraAutoFix>("MainCameraAutoFix");
  registry.component<CanvasScreenAutoFix>("CanvasScreenAutoFix");
  registry.component<IOSScreenHeaderFix>("IOSScreenHeaderFix");
  registry.component<ErrorCrossController>("ErrorCrossController");
  registry.component<ScreenPreview>("ScreenPreview");
  registry.component<ButtonBinding>("ButtonBinding")
      .field("target", &ButtonBinding::target)
      .field("method", &ButtonBinding::method);
}

}  // namespace glyph
