/*
 * Steps SmoothDamp frame by frame for floats and vectors. The caller owns the velocity and passes
 * the same variable to every call, which carries the motion from one frame to the next. The tests
 * check the approach to the target, the speed limit, a step of no length and the direction of a
 * vector's movement.
 */
#include "engine/Tween/SmoothDamp.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Mirefold::Engine {
namespace {

TEST(SmoothDampTests, AFloatSettlesOnItsTargetWithoutOvershooting) {
    float value = 0.0f, velocity = 0.0f;
    float previous = value;
    for (int i = 0; i < 120; ++i) {
        value = SmoothDamp(value, 10.0f, velocity, 0.3f, INFINITY, 1.0f / 60.0f);
        EXPECT_LE(value, 10.0f);
        EXPECT_GE(value, previous);
        previous = value;
    }
    EXPECT_NEAR(value, 10.0f, 0.01f);
    // After one smooth time a critically damped spring has covered most of the way.
    float v2 = 0.0f, x = 0.0f;
    // 18 frames of 1/60 s make 0.3 s, exactly one smooth time.
    for (int i = 0; i < 18; ++i) x = SmoothDamp(x, 10.0f, v2, 0.3f, INFINITY, 1.0f / 60.0f);
    EXPECT_GT(x, 5.0f);
    EXPECT_LT(x, 7.0f);
}

TEST(SmoothDampTests, TheSpeedLimitHoldsAndAZeroStepChangesNothing) {
    float velocity = 0.0f;
    float value = SmoothDamp(0.0f, 100.0f, velocity, 0.1f, 5.0f, 0.1f);
    // A limit of 5 units per second over 0.1 s allows 0.5 units.
    EXPECT_LE(value, 0.5f + 1e-4f);
    float v = 3.0f;
    EXPECT_EQ(SmoothDamp(1.0f, 5.0f, v, 0.2f, INFINITY, 0.0f), 1.0f);
    EXPECT_EQ(v, 3.0f);
}

TEST(SmoothDampTests, AVectorMovesStraightTowardsItsTarget) {
    Vector3 value{0, 0, 0}, velocity{};
    for (int i = 0; i < 200; ++i)
        value = SmoothDamp(value, Vector3(3, 4, 0), velocity, 0.25f, INFINITY, 1.0f / 60.0f);
    EXPECT_NEAR(value.x, 3.0f, 1e-3f);
    EXPECT_NEAR(value.y, 4.0f, 1e-3f);
    Vector3 v{};
    Vector3 step = SmoothDamp(Vector3(0, 0, 0), Vector3(3, 4, 0), v, 0.25f, INFINITY, 1.0f / 60.0f);
    // Compares the 3 to 4 ratio of the direction by cross-multiplying, which needs no division.
    EXPECT_NEAR(step.x * 4.0f, step.y * 3.0f, 1e-5f);
}

}  // namespace
}  // namespace Mirefold::Engine
