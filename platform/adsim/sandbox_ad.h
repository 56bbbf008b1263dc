// The life of one ad inside a stand-in network, whatever its network: a load
// answered after the sandbox's latency with a fill or an error, a show that
// puts it on the ad layer, and what the viewer does with it. The network
// turns these events into its own callbacks (see deliver) in its own shapes.
// Everything here runs on the main thread; destroying the ad silences
// whatever of it is still due.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/adsim/ad_context.h"
#include "platform/adsim/ad_kind.h"

namespace eng {
class UiRect;
}

namespace eng::adsim {

struct Creative;

class SandboxAd {
 public:
  struct Events {
    std::function<void()> loaded;
    std::function<void(int code)> failedToLoad;
    std::function<void()> shown;  // on screen: the impression
    std::function<void()> clicked;
    std::function<void()> rewarded;
    std::function<void(bool completed)> closed;
    std::function<void()> failedToShow;  // broke while on screen; it is taken off
    std::function<void(std::int64_t micros, const std::string& currency)> paid;
  };

  SandboxAd(AdContext& context, std::string network, AdKind kind, int noFillCode);
  ~SandboxAd();
  SandboxAd(const SandboxAd&) = delete;
  SandboxAd& operator=(const SandboxAd&) = delete;

  Events events;

  // Starts a load; a load already running goes on and this one is ignored.
  void load();
  bool loading() const;
  bool loaded() const;
  bool showing() const;
  // Puts a loaded ad on screen (a banner at topDp, a native card into
  // container); false when nothing is loaded or the layer is taken.
  bool show(float topDp = 0, UiRect* container = nullptr);
  // Takes a banner or native card off the screen.
  void hide();

  // Runs callback after `seconds` on the network's thread, or on the main
  // thread for a network without one.
  void deliver(double seconds, std::function<void()> callback);

  AdKind kind() const { return kind_; }
  const std::string& network() const { return network_; }

 private:
  struct State;

  AdContext& context_;
  std::string network_;
  AdKind kind_;
  int noFillCode_;
  std::shared_ptr<State> state_;
};

// Runs callback after `seconds` on the network's thread or the main thread.
void deliverFor(AdContext& context, std::string_view network, double seconds, std::function<void()> callback);

}  // namespace eng::adsim
