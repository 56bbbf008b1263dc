// What every stand-in ad network works with: the sandbox's behaviour, the
// scheduler of due work, the ad layer and the log, and the thread a network
// delivers its callbacks on when its sandbox says so.
#pragma once

#include <functional>
#include <string_view>

namespace eng {
class Log;
}

namespace eng::adsim {

class AdPresenter;
class AdSandbox;
class AdScheduler;
class CallbackThread;

struct AdContext {
  AdSandbox& sandbox;
  AdScheduler& scheduler;
  AdPresenter& presenter;
  Log& log;
  // The network's own callback thread; null for networks that call back on the main thread.
  std::function<CallbackThread*(std::string_view network)> threadOf;
  // Where a banner's top goes by default, in density-independent pixels from the top.
  std::function<float()> bannerTopDp;
};

}  // namespace eng::adsim
