#include "engine/Physics/CapsuleCollider2D.h"

#include <cmath>

namespace Mirefold::Engine {

namespace {

/// Half the width of a capsule's straight core (m): so thin that its squared-off corners barely
/// show in the outline or the weight.
constexpr float CoreHalfWidth = 0.001f;

}  // namespace

void CapsuleCollider2D::SetSize(Vector2 size) {
    _size = {std::abs(size.x), std::abs(size.y)};
    Rebuild();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D direction) {
    _direction = direction;
    Rebuild();
}

void CapsuleCollider2D::GetShapes(std::vector<Shape>& shapes) const {
    const bool vertical = _direction == CapsuleDirection2D::Vertical;
    const float width = vertical ? _size.x : _size.y;
    const float length = vertical ? _size.y : _size.x;
    const float radius = width * 0.5f;
    const Vector2 center = GetOffset();
    Shape cap;
    cap.isCircle = true;
    cap.radius = radius;
    if (length <= width) {
        cap.center = center;
        shapes.push_back(cap);
        return;
    }
    // One box along the axis, as thin as Box2D allows, rounded out to the stadium: a fast ragdoll
    // part moves one broadphase proxy, not a box and two discs that overlap each other.
    const float reach = (length - width) * 0.5f;
    const float core = std::min(CoreHalfWidth, radius * 0.5f);
    Shape body;
    body.center = center;
    body.halfSize = vertical ? Vector2{core, reach + core} : Vector2{reach + core, core};
    body.rounding = radius - core;
    shapes.push_back(body);
}

}  // namespace Mirefold::Engine
