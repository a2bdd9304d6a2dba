#pragma once

// Comparisons of the engine's small value types within a tolerance, for every test that needs
// them (positions, sizes, colours read back from a picture).

#include "engine/Core/Color.h"
#include "engine/Core/Vector.h"

#include <gtest/gtest.h>

namespace Mirefold::Engine::Testing {

/// Each coordinate of `actual` within `tolerance` of `expected`'s.
inline void ExpectNear(Vector2 actual, Vector2 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

inline void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

/// Red, green and blue of `actual` within `tolerance` of `expected`'s; alpha is not compared
/// (a picture read back is opaque).
inline void ExpectColorNear(Color actual, Color expected, float tolerance = 0.02f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
}

}  // namespace Mirefold::Engine::Testing
