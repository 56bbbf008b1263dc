// The pages the game controller opens, as far as it knows them: the result
// page after a level ends and the settings page. The pages themselves live a
// floor above (screens/) and implement these, so the controller drives them
// without knowing their classes; scene files still point the controller at
// the page objects.
#pragma once

#include "platform/scene/component.h"

namespace glyph {

class ResultPage : public eng::Component {
 public:
  // Opens the page for the level just ended; levelShown is the level number
  // the player sees.
  virtual void Show(bool passed, int levelShown, bool isSpecial) = 0;
  virtual void Hide() = 0;

 protected:
  ResultPage() = default;
  ResultPage(const ResultPage& other) : Component(other) {}
};

class SettingsPanel : public eng::Component {
 public:
  virtual void Show() = 0;

 protected:
  SettingsPanel() = default;
  SettingsPanel(const SettingsPanel& other) : Component(other) {}
};

}  // namespace glyph
