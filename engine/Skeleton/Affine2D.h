#pragma once

#include "engine/Core/Vector.h"

#include <cmath>

namespace Mirefold::Engine {

/// A 2D affine transform: x' = a·x + b·y + tx, y' = c·x + d·y + ty (world units).
struct Affine2D {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;

    constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    /// `this` after `local`: maps through `local` first.
    constexpr Affine2D operator*(const Affine2D& local) const {
        return {a * local.a + b * local.c,        a * local.b + b * local.d,
                c * local.a + d * local.c,        c * local.b + d * local.d,
                a * local.tx + b * local.ty + tx, c * local.tx + d * local.ty + ty};
    }
    /// Rotation in degrees, scale and translation, in that order of application (scale first).
    static Affine2D FromTransform(float x, float y, float rotationDegrees, float scaleX, float scaleY) {
        float sine, cosine;
        SinCosDegrees(rotationDegrees, sine, cosine);
        return {cosine * scaleX, -sine * scaleY, sine * scaleX, cosine * scaleY, x, y};
    }

    /// Sine and cosine of an angle in degrees, to float precision, exact at multiples of 90.
    /// Posing calls it for every bone of every figure each frame, where the library calls cost.
    static void SinCosDegrees(float degrees, float& sine, float& cosine) {
        // Quarter turns by rounding, then short Taylor series on [-45, 45] degrees.
        if (!(std::fabs(degrees) < 1.0e9f))
            degrees = std::isfinite(degrees) ? std::fmod(degrees, 360.0f) : 0.0f;
        float turns = degrees * (1.0f / 90.0f);
        long quarter = static_cast<long>(turns + (turns >= 0.0f ? 0.5f : -0.5f));
        float x = (degrees - static_cast<float>(quarter) * 90.0f) * 0.0174532925199433f;
        float x2 = x * x;
        float s =
            x * (1.0f + x2 * (-1.0f / 6 + x2 * (1.0f / 120 + x2 * (-1.0f / 5040 + x2 * (1.0f / 362880)))));
        float c = 1.0f + x2 * (-0.5f + x2 * (1.0f / 24 + x2 * (-1.0f / 720 + x2 * (1.0f / 40320))));
        switch (((quarter % 4) + 4) % 4) {
            case 0:
                sine = s;
                cosine = c;
                break;
            case 1:
                sine = c;
                cosine = -s;
                break;
            case 2:
                sine = -s;
                cosine = -c;
                break;
            default:
                sine = -c;
                cosine = s;
                break;
        }
    }
};

}  // namespace Mirefold::Engine
