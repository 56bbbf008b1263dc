/*
 * Turns a curve's enumerator into a plain function pointer, so a caller can look the curve up once
 * and then evaluate it at any number of progress values. The formulas keep no state and don't
 * clamp their input: they count on ease() in the header to answer progress at or beyond the ends.
 * Some would miss those ends slightly, since inExpo(0) is 2^-10, not 0. Out curves are often the
 * in curve turned about the middle, 1 - f(1 - t).
 */
#include "platform/tween/ease.h"

#include <cmath>
#include <numbers>

namespace eng {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Powers: an ease-in of degree n is t^n, its ease-out the mirror image, and
// the in-out joins a half of each at the middle.
template <int N>
float powIn(float t) {
  float r = t;
  for (int i = 1; i < N; ++i) r *= t;
  return r;
}
template <int N>
float powOut(float t) {
  return 1 - powIn<N>(1 - t);
}
template <int N>
float powInOut(float t) {
  // Each half runs its power over a full 0 to 1 and is then halved, so both meet at 0.5. For N =
  // 2, t = 0.25 gives 0.5^2 / 2 = 0.125 and t = 0.75 gives 0.875.
  return t < 0.5f ? powIn<N>(2 * t) / 2 : 1 - powIn<N>(2 - 2 * t) / 2;
}

float linear(float t) { return t; }

float inSine(float t) { return 1 - std::cos(t * kPi / 2); }
float outSine(float t) { return std::sin(t * kPi / 2); }
float inOutSine(float t) { return (1 - std::cos(kPi * t)) / 2; }

float inExpo(float t) { return std::exp2(10 * t - 10); }
float outExpo(float t) { return 1 - std::exp2(-10 * t); }
float inOutExpo(float t) { return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(10 - 20 * t)) / 2; }

// The root needs t within -1 to 1; beyond that it is not a number.
float inCirc(float t) { return 1 - std::sqrt(1 - t * t); }
float outCirc(float t) { return std::sqrt(1 - (t - 1) * (t - 1)); }
float inOutCirc(float t) {
  return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (1 + std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t))) / 2;
}

// The overshoot of about 10 % that the back curves are usually drawn with.
constexpr float kBack = 1.70158f;
float inBack(float t) { return t * t * ((kBack + 1) * t - kBack); }
float outBack(float t) { return 1 - inBack(1 - t); }
float inOutBack(float t) {
  // Halving the result would also halve the overshoot, so the constant is larger: the dip of about
  // -0.2 comes out as -0.1.
  constexpr float k = kBack * 1.525f;  // the same overshoot over each half
  if (t < 0.5f) {
    const float u = 2 * t;
    return u * u * ((k + 1) * u - k) / 2;
  }
  // u runs from -1 to 0 here; at t = 0.5 the result is (-1 + 2) / 2 = 0.5, where the first half
  // ends.
  const float u = 2 * t - 2;
  return (u * u * ((k + 1) * u + k) + 2) / 2;
}

// A sine of period 0.3 (of the progress) under an exponential envelope.
float inElastic(float t) { return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * kPi / 3)); }
float outElastic(float t) { return std::exp2(-10 * t) * std::sin((10 * t - 0.75f) * (2 * kPi / 3)) + 1; }
float inOutElastic(float t) {
  constexpr float w = 2 * kPi / 4.5f;
  // The phase makes the sine -1 at t = 0.5, so both branches give 0.5 there.
  const float s = std::sin((20 * t - 11.125f) * w);
  return t < 0.5f ? -std::exp2(20 * t - 10) * s / 2 : std::exp2(10 - 20 * t) * s / 2 + 1;
}

// Four parabolic arcs of falling height, the last touching 1 at t = 1.
float outBounce(float t) {
  // k is d squared, so the first arc reaches exactly 1 at t = 1 / d.
  constexpr float k = 7.5625f, d = 2.75f;
  if (t < 1 / d) return k * t * t;
  if (t < 2 / d) {
    // Shifting t puts the arc's lowest point at zero. For t = 0.5 the offset is about -0.045,
    // giving 0.0156 + 0.75 = 0.766. Each added constant makes its arc start and end at 1, so the
    // shifts and constants must change together.
    t -= 1.5f / d;
    return k * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return k * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return k * t * t + 0.984375f;
}
float inBounce(float t) { return 1 - outBounce(1 - t); }
float inOutBounce(float t) { return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2; }

}  // namespace

// Never returns null. An enumerator added without a case here would silently ease linearly.
EaseFunction easeFunction(Ease curve) {
  switch (curve) {
    case Ease::Linear:
      return linear;
    case Ease::InSine:
      return inSine;
    case Ease::OutSine:
      return outSine;
    case Ease::InOutSine:
      return inOutSine;
    case Ease::InQuad:
      return powIn<2>;
    case Ease::OutQuad:
      return powOut<2>;
    case Ease::InOutQuad:
      return powInOut<2>;
    case Ease::InCubic:
      return powIn<3>;
    case Ease::OutCubic:
      return powOut<3>;
    case Ease::InOutCubic:
      return powInOut<3>;
    case Ease::InQuart:
      return powIn<4>;
    case Ease::OutQuart:
      return powOut<4>;
    case Ease::InOutQuart:
      return powInOut<4>;
    case Ease::InQuint:
      return powIn<5>;
    case Ease::OutQuint:
      return powOut<5>;
    case Ease::InOutQuint:
      return powInOut<5>;
    case Ease::InExpo:
      return inExpo;
    case Ease::OutExpo:
      return outExpo;
    case Ease::InOutExpo:
      return inOutExpo;
    case Ease::InCirc:
      return inCirc;
    case Ease::OutCirc:
      return outCirc;
    case Ease::InOutCirc:
      return inOutCirc;
    case Ease::InBack:
      return inBack;
    case Ease::OutBack:
      return outBack;
    case Ease::InOutBack:
      return inOutBack;
    case Ease::InElastic:
      return inElastic;
    case Ease::OutElastic:
      return outElastic;
    case Ease::InOutElastic:
      return inOutElastic;
    case Ease::InBounce:
      return inBounce;
    case Ease::OutBounce:
      return outBounce;
    case Ease::InOutBounce:
      return inOutBounce;
  }
  return linear;  // a value outside the enumeration
}

}  // namespace eng
