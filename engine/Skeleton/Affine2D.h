#pragma once

#include <cmath>

#include "engine/Core/Vector.h"

namespace Mirefold::Engine {

/// A 2D affine transform: x' = a·x + b·y + tx, y' = c·x + d·y + ty (world units).
struct Affine2D {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;

    constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    /// `this` after `local`: maps through `local` first.
    constexpr Affine2D operator*(const Affine2D& local) const {
        return {a * local.a + b * local.c, a * local.b + b * local.d, c * local.a + d * local.c,
                c * local.b + d * local.d, a * local.tx + b * local.ty + tx, c * local.tx + d * local.ty + ty};
    }
    /// Rotation in degrees, scale and translation, in that order of application (scale first).
    static Affine2D FromTransform(float x, float y, float rotationDegrees, float scaleX, float scaleY) {
        float radians = rotationDegrees * 3.14159265358979f / 180.0f;
        float cosine = std::cos(radians), sine = std::sin(radians);
        return {cosine * scaleX, -sine * scaleY, sine * scaleX, cosine * scaleY, x, y};
    }
};

}  // namespace Mirefold::Engine
