/*
 * Checks easing curves by calling EvaluateEase with a curve, a time and, in two tests, a set of
 * EaseParameters. A table pins sample points inside the curves, while a loop over the enum pins
 * the two ends and the clamping of times outside 0 to 1. The remaining tests change one parameter
 * and check how the curve's shape follows.
 */
#include "engine/Tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Mirefold::Engine {
namespace {

struct EaseCase {
    Ease ease;
    float t;
    // May lie outside 0 to 1, since some curves overshoot: InBack at 0.5 is about -0.0877 and
    // OutBack about 1.0877.
    float expected;
};

// Reference values worked out by hand from Penner's formulas.
const EaseCase Cases[] = {
    {Ease::Linear, 0.3f, 0.3f},
    {Ease::InSine, 0.5f, 0.29289322f},
    {Ease::OutSine, 0.5f, 0.70710678f},
    {Ease::InOutSine, 0.25f, 0.14644661f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.25f, 0.03125f},
    {Ease::InOutQuart, 0.75f, 0.96875f},
    {Ease::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InOutQuint, 0.25f, 0.015625f},
    {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.25f, 0.015625f},
    {Ease::InCirc, 0.5f, 0.13397460f},
    {Ease::OutCirc, 0.5f, 0.86602540f},
    {Ease::InOutCirc, 0.25f, 0.06698730f},
    {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InOutBack, 0.25f, -0.0996818f},
    {Ease::InElastic, 0.5f, -0.015625f},
    {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::InOutElastic, 0.25f, 0.0119694f},
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::OutBounce, 0.2f, 0.3025f},
    {Ease::InOutBounce, 0.25f, 0.1171875f},
    {Ease::InFlash, 0.5f, 0.25f},
    {Ease::OutFlash, 0.5f, 0.75f},
};

TEST(EaseTests, EveryCurveMatchesItsReferenceValue) {
    for (const EaseCase& c : Cases) {
        EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 2e-5f)
            << "ease " << static_cast<int>(c.ease) << " at " << c.t;
    }
}

TEST(EaseTests, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number, so a curve is covered only if its enumerator lies between Linear
    // and InOutFlash.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutFlash); ++e) {
        Ease ease = static_cast<Ease>(e);
        EXPECT_NEAR(EvaluateEase(ease, 0.0f), 0.0f, 1e-4f) << e;
        EXPECT_NEAR(EvaluateEase(ease, 1.0f), 1.0f, 1e-4f) << e;
        EXPECT_NEAR(EvaluateEase(ease, -3.0f), 0.0f, 1e-4f) << "clamped below, " << e;
        EXPECT_NEAR(EvaluateEase(ease, 7.0f), 1.0f, 1e-4f) << "clamped above, " << e;
    }
}

TEST(EaseTests, AnEvenNumberOfFlashesEndsWhereItStarted) {
    EaseParameters two;
    two.flashes = 2;
    EXPECT_NEAR(EvaluateEase(Ease::Flash, 0.5f, two), 1.0f, 1e-5f);
    // Two flashes go up in the first half and down in the second, so 0.75 is halfway down.
    EXPECT_NEAR(EvaluateEase(Ease::Flash, 0.75f, two), 0.5f, 1e-5f);
    EXPECT_NEAR(EvaluateEase(Ease::Flash, 1.0f, two), 0.0f, 1e-5f);
}

TEST(EaseTests, TheOvershootShapesTheBackCurves) {
    EaseParameters none;
    none.overshoot = 0.0f;
    // With no overshoot the pull-back term vanishes and 0.5 cubed, 0.125, is left.
    EXPECT_NEAR(EvaluateEase(Ease::InBack, 0.5f, none), 0.125f, 1e-6f);  // plain cubic
}

}  // namespace
}  // namespace Mirefold::Engine
