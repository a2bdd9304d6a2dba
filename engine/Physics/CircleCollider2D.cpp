/*
 * Gives the base collider one disc to build. A negative radius is stored as its absolute value,
 * and each change rebuilds attached shapes.
 */
#include "engine/Physics/CircleCollider2D.h"

#include <cmath>

namespace Mirefold::Engine {

void CircleCollider2D::SetRadius(float radius) {
    _radius = std::abs(radius);
    Rebuild();
}

void CircleCollider2D::GetShapes(std::vector<Shape>& shapes) const {
    Shape circle;
    circle.isCircle = true;
    circle.center = GetOffset();
    circle.radius = _radius;
    shapes.push_back(circle);
}

}  // namespace Mirefold::Engine
