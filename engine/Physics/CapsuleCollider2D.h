#pragma once

#include "engine/Physics/Collider2D.h"

namespace Mirefold::Engine {

/// Which way a capsule stretches.
enum class CapsuleDirection2D { Vertical, Horizontal };

/// A stadium collider: a rectangle with half discs on its two ends, fitting `size`. When the
/// length is not more than the width it is a disc of the width.
class CapsuleCollider2D : public Collider2D {
public:
    /// Full extent in local units (default 0.5 wide × 1 long, vertical).
    Vector2 GetSize() const { return _size; }
    void SetSize(Vector2 size);
    CapsuleDirection2D GetDirection() const { return _direction; }
    void SetDirection(CapsuleDirection2D direction);

protected:
    void GetShapes(std::vector<Shape>& shapes) const override;

private:
    Vector2 _size{0.5f, 1.0f};
    CapsuleDirection2D _direction = CapsuleDirection2D::Vertical;
};

}  // namespace Mirefold::Engine
