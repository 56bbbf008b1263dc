// The time the stand-in ad networks and the ad layer run on, in seconds.
// The game gives them its real time since start-up; tests drive a manual
// clock, so nothing ever waits for real time to pass.
#pragma once

namespace eng {
class Clock;
}

namespace eng::adsim {

class AdClock {
 public:
  virtual ~AdClock() = default;
  virtual double now() const = 0;

 protected:
  AdClock() = default;
  AdClock(const AdClock&) = default;
  AdClock& operator=(const AdClock&) = default;
};

class ManualAdClock final : public AdClock {
 public:
  double now() const override { return now_; }
  void advance(double seconds) { now_ += seconds; }

 private:
  double now_ = 0;
};

}  // namespace eng::adsim
