// The habits a desktop player expects of the game's window: F11 and
// Alt+Enter switch full screen, Ctrl+Q quits, the game pauses (game time
// and music stop) while the window is minimised or has lost the focus, as a
// phone game does in the background, and the window's size and place are
// kept for the next run. Escape, which closes the open dialog, is the
// engine's own (eng::OpenDialogs).
#pragma once

#include <memory>

#include "platform/input/key_press.h"
#include "platform/render/window.h"
#include "platform/runtime/engine.h"

namespace glyph {

// The launcher entry's name (without ".desktop") and the window's icon in
// the content, drawn with the launcher icons by tools/icons.sh.
inline constexpr const char* kAppId = GLYPH_APP_ID;
inline constexpr const char* kWindowIconFile = "icon.png";

// What the habits need of a window: the program's eng::Window, or a stand-in.
class WindowControls {
 public:
  virtual ~WindowControls() = default;
  virtual bool fullscreen() const = 0;
  virtual void setFullscreen(bool on) = 0;
  virtual eng::WindowPlace place() const = 0;
};

// The controls of a real window, which must outlive them.
std::unique_ptr<WindowControls> controlsOf(eng::Window& window);

enum class WindowAction { None, ToggleFullscreen, Quit };

// What a key does to the window; most keys do nothing to it.
WindowAction windowActionFor(const eng::KeyPress& press);

class WindowHabits {
 public:
  // The engine's store keeps the place; both must outlive the habits.
  WindowHabits(eng::Engine& engine, std::unique_ptr<WindowControls> window);
  // Keeps the place a last time.
  ~WindowHabits();
  WindowHabits(const WindowHabits&) = delete;
  WindowHabits& operator=(const WindowHabits&) = delete;

  // After the window's events of a frame: the game goes to the background
  // when the window is minimised or unfocused, and back when it returns.
  void afterEvents(bool minimized, bool focused);
  // After the engine's frame, with the keys pressed in it: switches full
  // screen; answers false when the player asked to quit.
  bool afterFrame();
  // Writes the window's place to the store: at the end of the run and each
  // time the game pauses, so that a run killed later still keeps it.
  void keepPlace();

 private:
  eng::Engine& engine_;
  std::unique_ptr<WindowControls> window_;
};

}  // namespace glyph
