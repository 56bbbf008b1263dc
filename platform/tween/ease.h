// Ease curves: how a tween's progress (0 to 1 over its duration) maps to the
// share of the way from its start value to its end value.
#pragma once

namespace eng {

// In: starts slowly; Out: ends slowly; InOut: both. Back and Elastic
// overshoot the ends on the way; Bounce bounces off the end (or start).
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// A tween with no curve of its own eases out quadratically: it starts at
// once, as a response to a touch should, and settles softly.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

using EaseFunction = float (*)(float);

// The curve for progress already inside (0, 1); ease() handles the ends.
EaseFunction easeFunction(Ease ease);

// Exactly 0 at (and before) the start and exactly 1 at (and after) the end,
// so that every tween lands precisely on its end value.
inline float ease(EaseFunction f, float progress) {
  if (progress <= 0) return 0;
  if (progress >= 1) return 1;
  return f(progress);
}
inline float ease(Ease curve, float progress) { return ease(easeFunction(curve), progress); }

}  // namespace eng
