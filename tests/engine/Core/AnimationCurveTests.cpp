/*
 * Checks the value of a keyed curve at a given time, one table row per rule: ends that hold,
 * Hermite interpolation between keys, steps, and times that are not finite.
 */
#include "engine/Core/AnimationCurve.h"

#include <gtest/gtest.h>

#include <limits>

namespace Mirefold::Engine {
namespace {

// A keyframe lists time, value, incoming tangent and outgoing tangent. Both slopes are 1 here, so
// between the keys the value equals the time.
AnimationCurve Linear01() {
    return AnimationCurve{{Keyframe{0, 0, 1, 1}, Keyframe{1, 1, 1, 1}}};
}

struct CurveCase {
    const char* name;
    AnimationCurve curve;
    float time;
    float expected;
};

class CurveEvaluation : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveEvaluation, GivesTheKeyedValue) {
    const CurveCase& c = GetParam();
    EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-6f) << c.name;
}

// Has to stand above the table, which uses it both as a tangent and as a time.
const float Infinity = std::numeric_limits<float>::infinity();

// In the three-key row, time 1.5 is halfway from value 1 to value 3 with slope 2 at both ends,
// giving 2. The step row holds 0.2 right up to the next key, even at 0.9.
INSTANTIATE_TEST_SUITE_P(
    Cases, CurveEvaluation,
    ::testing::Values(
        CurveCase{"an empty curve is 0", AnimationCurve{}, 0.5f, 0.0f},
        CurveCase{"one key holds everywhere", AnimationCurve{{Keyframe{0.3f, 2.5f, 4, 4}}}, 9.0f, 2.5f},
        CurveCase{"before the first key holds its value", Linear01(), -3.0f, 0.0f},
        CurveCase{"after the last key holds its value", Linear01(), 7.0f, 1.0f},
        CurveCase{"matching tangents give a straight line", Linear01(), 0.25f, 0.25f},
        CurveCase{"at a key gives the key's value", Linear01(), 1.0f, 1.0f},
        // Flat tangents ease in and out: the Hermite basis 3t² − 2t³ at t = 0.25.
        CurveCase{"flat tangents ease", AnimationCurve{{Keyframe{0, 0, 0, 0}, Keyframe{1, 1, 0, 0}}}, 0.25f,
                  0.15625f},
        // Tangents are per unit of time, so a segment of length 2 scales them.
        CurveCase{"tangents scale with the segment's length",
                  AnimationCurve{{Keyframe{0, 0, 0.5f, 0.5f}, Keyframe{2, 1, 0.5f, 0.5f}}}, 1.0f, 0.5f},
        CurveCase{"the right segment of three keys is used",
                  AnimationCurve{{Keyframe{0, 0, 1, 1}, Keyframe{1, 1, 1, 2}, Keyframe{2, 3, 2, 2}}}, 1.5f,
                  2.0f},
        CurveCase{"an infinite tangent makes a step",
                  AnimationCurve{{Keyframe{0, 0.2f, 0, Infinity}, Keyframe{1, 0.8f, 0, 0}}}, 0.9f, 0.2f},
        // 0 / 0 from a sub-stage with a cap of 0 kills: read as the start, never past the keys.
        CurveCase{"not a number holds the first key's value", Linear01(),
                  std::numeric_limits<float>::quiet_NaN(), 0.0f},
        CurveCase{"minus infinity holds the first key's value", Linear01(), -Infinity, 0.0f},
        CurveCase{"plus infinity holds the last key's value", Linear01(), Infinity, 1.0f}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so the readable row name is
        // converted. Two rows must not become the same name.
        std::string name = info.param.name;
        for (char& ch : name) {
            // The cast matters because isalnum is undefined for negative character values.
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

}  // namespace
}  // namespace Mirefold::Engine
