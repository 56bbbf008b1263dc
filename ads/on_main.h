// Brings an adapter's SDK callbacks to the main thread: some networks call
// back on threads of their own, and nothing of the adapter or the library
// may be touched there. Work handed over runs only while its owner lives.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "ads/mediation/ad_util.h"

namespace glyph {

class OnMain {
 public:
  // Any thread.
  void run(std::function<void()> work) const {
    ADUtil::RunOnMain([alive = std::weak_ptr<const char>(alive_), work = std::move(work)] {
      if (!alive.expired()) work();
    });
  }
  // A callback for the SDK that, from whatever thread it is called, runs fn
  // with its arguments on the main thread.
  template <class... Args, class F>
  std::function<void(Args...)> wrap(F fn) const {
    return [alive = std::weak_ptr<const char>(alive_), fn = std::move(fn)](Args... args) {
      ADUtil::RunOnMain([alive, fn, args...] {
        if (!alive.expired()) fn(args...);
      });
    };
  }

 private:
  std::shared_ptr<const char> alive_ = std::make_shared<const char>();
};

}  // namespace glyph
