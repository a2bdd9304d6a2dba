/*
 * Turns the stored width and height into one plain box of half extents, which the base collider
 * scales and builds.
 */
#include "engine/Physics/BoxCollider2D.h"

#include <cmath>

namespace Mirefold::Engine {

void BoxCollider2D::SetSize(Vector2 size) {
    _size = size;
    Rebuild();
}

void BoxCollider2D::GetShapes(std::vector<Shape>& shapes) const {
    Shape box;
    box.center = GetOffset();
    box.halfSize = {std::abs(_size.x) * 0.5f, std::abs(_size.y) * 0.5f};
    shapes.push_back(box);
}

}  // namespace Mirefold::Engine
