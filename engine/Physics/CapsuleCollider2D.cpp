#include "engine/Physics/CapsuleCollider2D.h"

#include <cmath>

namespace Mirefold::Engine {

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
    // A box between the two cap centres and a disc on each: the discs overlap the box by half, so
    // each weighs half and the whole weighs what the stadium's area does.
    const float reach = (length - width) * 0.5f;
    const Vector2 axis = vertical ? Vector2{0.0f, reach} : Vector2{reach, 0.0f};
    Shape body;
    body.center = center;
    body.halfSize = vertical ? Vector2{radius, reach} : Vector2{reach, radius};
    shapes.push_back(body);
    cap.densityScale = 0.5f;
    cap.center = center + axis;
    shapes.push_back(cap);
    cap.center = center - axis;
    shapes.push_back(cap);
}

}  // namespace Mirefold::Engine
