/*
 * Turns the frame's key presses and window state into window actions and pauses, reaching the
 * window through WindowControls. The engine's own background flag is the one record of being
 * paused, so afterEvents acts only when that state changes. Going to the background and
 * destruction both write the window's place to the engine's store.
 */
#include "app/window_habits.h"

#include "app/window_place.h"

namespace glyph {

namespace {

class RealWindowControls final : public WindowControls {
 public:
  explicit RealWindowControls(eng::Window& window) : window_(window) {}
  bool fullscreen() const override { return window_.fullscreen(); }
  void setFullscreen(bool on) override { window_.setFullscreen(on); }
  eng::WindowPlace place() const override { return window_.place(); }

 private:
  eng::Window& window_;
};

}  // namespace

std::unique_ptr<WindowControls> controlsOf(eng::Window& window) { return std::make_unique<RealWindowControls>(window); }

WindowAction windowActionFor(const eng::KeyPress& press) {
  using eng::Key;
  // F11 must come without modifiers, but Shift is ignored in the other two: Ctrl+Shift+Q still
  // quits, while Shift+F11 does nothing.
  const bool bare = !press.ctrl && !press.alt && !press.shift;
  if (press.key == Key::F11 && bare) return WindowAction::ToggleFullscreen;
  if (press.key == Key::Enter && press.alt && !press.ctrl) return WindowAction::ToggleFullscreen;
  if (press.key == Key::Q && press.ctrl && !press.alt) return WindowAction::Quit;
  return WindowAction::None;
}

WindowHabits::WindowHabits(eng::Engine& engine, std::unique_ptr<WindowControls> window)
    : engine_(engine), window_(std::move(window)) {}

WindowHabits::~WindowHabits() {
  // The body runs before the members are destroyed, so window_ can still be asked for its place.
  keepPlace();
  engine_.setInBackground(false);
}

void WindowHabits::afterEvents(bool minimized, bool focused) {
  const bool background = minimized || !focused;
  // A window that loses the focus and is then minimised stays in the background, so it is neither
  // logged nor written twice.
  if (background == engine_.inBackground()) return;
  engine_.setInBackground(background);
  if (background) {
    engine_.log().info(minimized ? "paused: the window is minimised" : "paused: the window lost the focus");
    keepPlace();
  } else {
    engine_.log().info("resumed: the window is back");
  }
}

bool WindowHabits::afterFrame() {
  bool keepRunning = true;
  for (const eng::KeyPress& press : engine_.input().keys()) {
    switch (windowActionFor(press)) {
      case WindowAction::ToggleFullscreen:
        window_->setFullscreen(!window_->fullscreen());
        break;
      case WindowAction::Quit:
        engine_.log().info("quit: " + press.name());
        // The loop goes on after a quit, so later keys of the same frame still take effect.
        keepRunning = false;
        break;
      case WindowAction::None:
        break;
    }
  }
  return keepRunning;
}

void WindowHabits::keepPlace() { writeWindowPlace(engine_.store(), window_->place()); }

}  // namespace glyph
