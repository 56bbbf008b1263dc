#include "platform/tween/ease.h"

#include <gtest/gtest.h>

#include <array>

namespace eng {
namespace {

struct Family {
  const char* name;
  Ease in, out, inOut;
  bool inOutFromHalves = true;  // back and elastic use their own overshoot in the in-out form
};

constexpr std::array<Family, 10> kFamilies{{
    {"sine", Ease::InSine, Ease::OutSine, Ease::InOutSine},
    {"quad", Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
    {"cubic", Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
    {"quart", Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
    {"quint", Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
    {"expo", Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
    {"circ", Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
    {"back", Ease::InBack, Ease::OutBack, Ease::InOutBack, false},
    {"elastic", Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, false},
    {"bounce", Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
}};

// Every curve lands exactly on its ends, its out form mirrors its in form,
// and the in-out form is the in form at double speed, then the out form.
TEST(Ease, EveryCurveKeepsTheEndsAndTheSymmetriesOfItsFamily) {
  for (const Family& f : kFamilies) {
    SCOPED_TRACE(f.name);
    for (Ease e : {f.in, f.out, f.inOut}) {
      EXPECT_EQ(ease(e, 0), 0.0f);
      EXPECT_EQ(ease(e, 1), 1.0f);
      EXPECT_EQ(ease(e, -0.5f), 0.0f);
      EXPECT_EQ(ease(e, 1.5f), 1.0f);
    }
    for (float t = 0.05f; t < 1; t += 0.1f) {
      EXPECT_NEAR(ease(f.out, t), 1 - ease(f.in, 1 - t), 2e-3f) << "t=" << t;
      if (!f.inOutFromHalves) continue;
      if (t < 0.5f) {
        EXPECT_NEAR(ease(f.inOut, t), ease(f.in, 2 * t) / 2, 2e-3f) << "t=" << t;
      } else {
        EXPECT_NEAR(ease(f.inOut, t), 0.5f + ease(f.out, 2 * t - 1) / 2, 2e-3f) << "t=" << t;
      }
    }
    EXPECT_NEAR(ease(f.inOut, 0.5f), 0.5f, 2e-3f);
  }
}

TEST(Ease, KnownValues) {
  EXPECT_FLOAT_EQ(ease(Ease::Linear, 0.3f), 0.3f);
  EXPECT_FLOAT_EQ(ease(kDefaultEase, 0.5f), 0.75f);
  EXPECT_FLOAT_EQ(ease(Ease::InCubic, 0.5f), 0.125f);
  EXPECT_FLOAT_EQ(ease(Ease::OutQuart, 0.5f), 0.9375f);
  EXPECT_NEAR(ease(Ease::InSine, 0.5f), 0.29289f, 1e-5f);
  EXPECT_NEAR(ease(Ease::OutBounce, 1 / 2.75f), 1.0f, 1e-5f);  // the first bounce touches the end
  EXPECT_LT(ease(Ease::InBack, 0.3f), 0.0f);                   // the back curves overshoot
  EXPECT_GT(ease(Ease::OutElastic, 0.1f), 1.0f);
}

}  // namespace
}  // namespace eng
