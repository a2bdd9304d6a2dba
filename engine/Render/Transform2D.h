#pragma once

#include "engine/Core/Vector.h"

#include <cmath>

namespace Mirefold::Engine {

/// A world transform of a flat object: a 2D affine map (rotation about z, scale, shear from
/// parents) plus a depth. `Apply` maps a local point in world units to the world.
struct Transform2D {
    // | a c tx |
    // | b d ty |
    float a = 1, b = 0, c = 0, d = 1;
    float tx = 0, ty = 0;
    float z = 0;

    /// Translation, rotation about z in degrees (counter-clockwise), then scale.
    static Transform2D TRS(Vector3 position, float rotationDegrees = 0.0f, Vector2 scale = {1, 1}) {
        const float r = rotationDegrees * 3.14159265358979f / 180.0f;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, position.x, position.y, position.z};
    }
    static Transform2D Translation(Vector3 position) { return TRS(position); }

    Vector3 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, z}; }
    /// This transform after `local` (parent * child).
    Transform2D operator*(const Transform2D& o) const {
        return {a * o.a + c * o.b,
                b * o.a + d * o.b,
                a * o.c + c * o.d,
                b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx,
                b * o.tx + d * o.ty + ty,
                z + o.z};
    }
};

}  // namespace Mirefold::Engine
