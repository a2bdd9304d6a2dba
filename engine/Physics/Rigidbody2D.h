#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/Vector.h"

namespace Mirefold::Engine {

class PhysicsWorld;
struct PhysicsBody;

/// How a body moves.
enum class RigidbodyType2D {
    Dynamic,    ///< moved by gravity, forces, contacts and joints
    Kinematic,  ///< moved only by its velocity and physics moves; pushes dynamic bodies
    Static,     ///< never moves by itself
};

/// How a force is applied.
enum class ForceMode2D {
    Force,    ///< over the next step (N, or N·m for a torque)
    Impulse,  ///< at once (N·s, or N·m·s)
};

/// A 2D rigid body that drives its object's transform (world position x, y and rotation; z and
/// scale stay the transform's). The body is made when the component wakes, from the object's
/// world pose, takes part in the simulation while the component is active and `IsSimulated`, and
/// is destroyed with the component. The colliders on the same object give it its shape. Moving
/// the transform from game code teleports the body at the next physics frame; `MovePosition`
/// moves it through the simulation instead. Settings made before the body exists are kept.
class Rigidbody2D : public Component {
public:
    Rigidbody2D() = default;
    ~Rigidbody2D() override;

    RigidbodyType2D GetBodyType() const { return _bodyType; }
    void SetBodyType(RigidbodyType2D type);

    /// Mass in kg (default 1), spread over the colliders' shapes; ignored with auto mass.
    /// A body without colliders turns like a disc of diameter 1.
    float GetMass() const;
    void SetMass(float kilograms);
    /// Mass from the colliders' densities and areas instead of `SetMass` (default off).
    bool GetUseAutoMass() const { return _useAutoMass; }
    void SetUseAutoMass(bool useAutoMass);
    /// Multiplier of the world's gravity (default 1).
    float GetGravityScale() const { return _gravityScale; }
    void SetGravityScale(float scale);
    /// Slowing of linear and angular motion per second (Box2D damping; defaults 0 and 0.05).
    float GetLinearDamping() const { return _linearDamping; }
    void SetLinearDamping(float damping);
    float GetAngularDamping() const { return _angularDamping; }
    void SetAngularDamping(float damping);
    /// Keeps the rotation as it is: forces and contacts never turn the body.
    bool GetFreezeRotation() const { return _freezeRotation; }
    void SetFreezeRotation(bool freeze);

    /// Whether the body takes part in the simulation (default on). Off, it keeps its pose and
    /// velocity, collides with nothing and holds no joint; on again, it goes on from the pose its
    /// transform then has.
    bool IsSimulated() const { return _simulated; }
    void SetSimulated(bool simulated);

    /// Linear velocity (m/s) and angular velocity (degrees/s, counter-clockwise).
    Vector2 GetVelocity() const;
    void SetVelocity(Vector2 velocity);
    float GetAngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    /// The body's own pose: world position (m) and rotation (degrees); the transform's before the
    /// body exists.
    Vector2 GetPosition() const;
    float GetRotation() const;

    /// Pushes the body at its centre of mass; only dynamic simulated bodies respond.
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    /// Pushes at a world point, which also turns the body.
    void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    /// Turns the body (N·m, counter-clockwise).
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    /// A physics move: during the next step the body travels to `position` (world, m) with the
    /// velocity that takes it there, pushing what it meets, and keeps its own velocity afterwards.
    /// Exact for kinematic bodies (up to Box2D's 2 m per step); contacts may stop a dynamic one.
    void MovePosition(Vector2 position);
    /// The same for the rotation (degrees).
    void MoveRotation(float degrees);
    /// Puts body and transform at a world pose at once, velocities unchanged (pooled reuse).
    void Teleport(Vector2 position, float degrees);

    /// The simulated body exists (the component woke and was not destroyed).
    bool HasBody() const { return _body != nullptr; }
    /// The simulation's record of the body, for the physics components; null without a body.
    PhysicsBody* GetPhysicsBody() const { return _body; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Collider2D;
    friend class ConstantForce2D;
    friend class HingeJoint2D;
    friend class PhysicsWorld;

    /// Recomputes mass and inertia after shapes or settings changed.
    void RefreshMass();
    void RefreshEnabled();
    void ReleaseBody();

    PhysicsWorld* _world = nullptr;
    PhysicsBody* _body = nullptr;
    RigidbodyType2D _bodyType = RigidbodyType2D::Dynamic;
    float _mass = 1.0f;
    bool _useAutoMass = false;
    float _gravityScale = 1.0f;
    float _linearDamping = 0.0f;
    float _angularDamping = 0.05f;
    bool _freezeRotation = false;
    bool _simulated = true;
    /// Between OnEnable and OnDisable.
    bool _inScene = false;
    // Motion kept while there is no body yet.
    Vector2 _velocity;
    float _angularVelocity = 0.0f;
};

}  // namespace Mirefold::Engine
