#pragma once

#include "engine/Physics/Collider2D.h"

namespace Mirefold::Engine {

/// A rectangle collider centred on its offset.
class BoxCollider2D : public Collider2D {
public:
    /// Width and height in local units (default 1 × 1); negative values count as their size.
    Vector2 GetSize() const { return _size; }
    void SetSize(Vector2 size);

protected:
    void GetShapes(std::vector<Shape>& shapes) const override;

private:
    Vector2 _size{1.0f, 1.0f};
};

}  // namespace Mirefold::Engine
