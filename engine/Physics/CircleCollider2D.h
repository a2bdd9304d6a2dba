#pragma once

#include "engine/Physics/Collider2D.h"

namespace Mirefold::Engine {

/// A disc collider centred on its offset; under a non-uniform scale it takes the larger axis.
class CircleCollider2D : public Collider2D {
public:
    /// Local units (default 0.5).
    float GetRadius() const { return _radius; }
    void SetRadius(float radius);

protected:
    void GetShapes(std::vector<Shape>& shapes) const override;

private:
    float _radius = 0.5f;
};

}  // namespace Mirefold::Engine
