// The events through which an ad broker, and the facade after it, report
// back: several handlers each, subscribed for as long as the subscription
// they are given lives. Handlers receive the reporting broker as sender and
// an empty argument object.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace glyph {

class ADInstance;

struct AdEventArgs {};

class AdEvent {
 public:
  using Handler = std::function<void(ADInstance* sender, const AdEventArgs& args)>;

  // Ends its handler's subscription when it goes; safe to outlive the event.
  class Subscription {
   public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept
        : handlers_(std::move(other.handlers_)), id_(std::exchange(other.id_, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
      if (this != &other) {
        reset();
        handlers_ = std::move(other.handlers_);
        id_ = std::exchange(other.id_, 0);
      }
      return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }

    void reset();
    bool active() const { return id_ != 0 && !handlers_.expired(); }

   private:
    friend class AdEvent;
    using List = std::vector<std::pair<std::uint64_t, Handler>>;
    Subscription(std::weak_ptr<List> handlers, std::uint64_t id) : handlers_(std::move(handlers)), id_(id) {}
    std::weak_ptr<List> handlers_;
    std::uint64_t id_ = 0;
  };

  AdEvent() = default;
  AdEvent(const AdEvent&) = delete;
  AdEvent& operator=(const AdEvent&) = delete;

  [[nodiscard]] Subscription subscribe(Handler handler);
  // Calls the handlers subscribed when the raise begins, in subscription
  // order; one that unsubscribes during the raise is not called after that.
  void raise(ADInstance* sender, const AdEventArgs& args = {}) const;
  std::size_t subscriberCount() const { return handlers_->size(); }

 private:
  std::shared_ptr<Subscription::List> handlers_ = std::make_shared<Subscription::List>();
  std::uint64_t nextId_ = 1;
};

}  // namespace glyph
