#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/Handle.h"
#include "engine/Core/Vector.h"

namespace Mirefold::Engine {

class PhysicsWorld;
class Rigidbody2D;

/// Range of a hinge's angle, degrees.
struct JointAngleLimits2D {
    float min = 0.0f;
    float max = 0.0f;
};

/// A motor that turns a hinge towards a speed with a bounded torque.
struct JointMotor2D {
    float motorSpeed = 0.0f;          ///< degrees/s
    float maxMotorTorque = 10000.0f;  ///< N·m
};

/// A revolute joint that pins the `Rigidbody2D` on its own object to a connected body (or to a
/// point of the world when there is none) at an anchor, leaving them free to turn about it.
/// The joint exists while the component is active and enabled and both bodies exist; it is made
/// at the next physics frame from the poses the bodies then have, so a template may set it up in
/// any order. Its angle is its own body's rotation relative to the connected one, 0 where it was
/// made. Destroying the component (or either body) removes the joint.
class HingeJoint2D : public Component {
public:
    ~HingeJoint2D() override;

    /// The other body. An absent handle connects to the world; a connected body that is destroyed
    /// leaves the joint broken until another is set.
    Handle<Rigidbody2D> GetConnectedBody() const { return _connectedBody; }
    void SetConnectedBody(Handle<Rigidbody2D> body);
    /// The pivot in this object's local space (world units).
    Vector2 GetAnchor() const { return _anchor; }
    void SetAnchor(Vector2 anchor);
    /// The pivot in the connected object's local space, or a world point without a connected body.
    /// With auto configuration (the default) it is computed from `anchor` when the joint is made.
    Vector2 GetConnectedAnchor() const { return _connectedAnchor; }
    void SetConnectedAnchor(Vector2 anchor);
    bool GetAutoConfigureConnectedAnchor() const { return _autoConfigureConnectedAnchor; }
    void SetAutoConfigureConnectedAnchor(bool autoConfigure);
    /// Whether the two bodies collide with each other (default off).
    bool GetEnableCollision() const { return _enableCollision; }
    void SetEnableCollision(bool enable);

    bool GetUseLimits() const { return _useLimits; }
    void SetUseLimits(bool useLimits);
    JointAngleLimits2D GetLimits() const { return _limits; }
    /// A range given upside down is put in order.
    void SetLimits(JointAngleLimits2D limits);
    bool GetUseMotor() const { return _useMotor; }
    void SetUseMotor(bool useMotor);
    JointMotor2D GetMotor() const { return _motor; }
    void SetMotor(JointMotor2D motor);

    /// A joint holds the bodies together now.
    bool IsConnected() const { return _jointMade; }
    /// Degrees and degrees/s of the hinge; 0 when not connected.
    float GetJointAngle() const;
    float GetJointSpeed() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;

    /// Makes the joint when both bodies exist (the world calls it each frame until it holds).
    void TryMakeJoint();
    void RemoveJoint();
    /// Remakes the joint after a setting that Box2D fixes at creation changed.
    void Remake();
    void ApplyLimitsAndMotor() const;

    PhysicsWorld* _world = nullptr;
    /// The body the joint was made on; its Box2D joint list holds the joint.
    Handle<Rigidbody2D> _ownBody;
    Handle<Rigidbody2D> _connectedBody;
    /// A connected body was set (so its absence means it was destroyed, not the world).
    bool _hasConnectedBody = false;
    bool _jointMade = false;
    bool _registered = false;
    bool _warnedNoBody = false;
    Vector2 _anchor;
    Vector2 _connectedAnchor;
    bool _autoConfigureConnectedAnchor = true;
    bool _enableCollision = false;
    bool _useLimits = false;
    JointAngleLimits2D _limits;
    bool _useMotor = false;
    JointMotor2D _motor;
};

}  // namespace Mirefold::Engine
