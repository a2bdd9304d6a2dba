#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/Handle.h"
#include "engine/Core/Vector.h"

namespace Mirefold::Engine {

class PhysicsWorld;
class Rigidbody2D;

/// Pushes the `Rigidbody2D` on its object at every physics step while active and enabled (a
/// cape blown behind its figure, a drifting effect). The fields are read at each step, so they
/// may be changed at any time.
class ConstantForce2D : public Component {
public:
    ~ConstantForce2D() override;

    /// World-space force at the centre of mass (N).
    Vector2 force;
    /// Force in the body's own frame: it turns with the body (N).
    Vector2 relativeForce;
    /// Counter-clockwise torque (N·m).
    float torque = 0.0f;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    PhysicsWorld* _world = nullptr;
    /// The body it pushes, looked up again when it goes missing.
    Handle<Rigidbody2D> _rigidbody;
    bool _registered = false;
};

}  // namespace Mirefold::Engine
