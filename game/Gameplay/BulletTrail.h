#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/Vector.h"

/// The line of a revolver shot, on the pooled template "BulletTrail".
class BulletTrail final : public Mirefold::Engine::Component {
public:
    /// Draws the line from `startPos` to `targetPos`, fades it over 0.2 s, then returns to the pool.
    void Initialize(Mirefold::Engine::Vector3 startPos, Mirefold::Engine::Vector3 targetPos);
};
