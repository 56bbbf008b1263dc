// A native ad handed to the game by ADTrader::ShowNative. The game lays it
// out (when UseCustomUI answers true) and releases it with Dispose, after
// which the library may load the next one in its place.
#pragma once

namespace glyph {

class INativeWrapper {
 public:
  virtual ~INativeWrapper() = default;

  // Ends this native ad; calling it again does nothing.
  virtual void Dispose() = 0;
  // True when the game must build the ad's layout itself from its assets.
  virtual bool UseCustomUI() const = 0;

 protected:
  INativeWrapper() = default;
  INativeWrapper(const INativeWrapper&) = default;
  INativeWrapper& operator=(const INativeWrapper&) = default;
};

}  // namespace glyph
