/*
 * Pins two bodies together with a Box2D revolute joint that is made late and looked up again
 * whenever it is needed. Enabling only registers the component with the physics world;
 * `TryMakeJoint` builds the joint once the bodies exist and sets `_jointMade`. No joint pointer is
 * kept: later calls search the joint list of `_ownBody`, so a joint that went away with a body is
 * simply not found. Settings such as the anchors drop the joint to have it made again, while
 * limits and motor are changed on the live one.
 */
#include "engine/Physics/HingeJoint2D.h"

#include "engine/Core/Log.h"
#include "engine/Core/SceneObject.h"
#include "engine/Physics/PhysicsWorldImpl.h"
#include "engine/Physics/Rigidbody2D.h"

#include <algorithm>
#include <utility>

namespace Mirefold::Engine {

namespace {

/// The Box2D joint on `body` whose user data is `owner`, or null.
b2RevoluteJoint* FindJoint(b2Body* body, const HingeJoint2D& owner) {
    if (!body) return nullptr;
    const auto self = reinterpret_cast<std::uintptr_t>(&owner);
    for (b2JointEdge* edge = body->GetJointList(); edge; edge = edge->next) {
        if (edge->joint->GetUserData().pointer == self) return static_cast<b2RevoluteJoint*>(edge->joint);
    }
    return nullptr;
}

// Null when the handle no longer resolves or the component has no physics body; `FindJoint`
// accepts that and finds nothing.
b2Body* BodyOf(const Handle<Rigidbody2D>& rigidbody) {
    const Rigidbody2D* target = rigidbody.Get();
    const PhysicsBody* body = target ? target->GetPhysicsBody() : nullptr;
    return body ? body->body : nullptr;
}

}  // namespace

HingeJoint2D::~HingeJoint2D() {
    RemoveJoint();
    if (_registered && _world) _world->RemoveJoint(*this);
}

void HingeJoint2D::OnEnable() {
    if (!_world) _world = &PhysicsWorld::Get();
    if (!_registered) {
        _world->AddJoint(*this);
        _registered = true;
    }
}

void HingeJoint2D::OnDisable() {
    // This destroys the Box2D joint, while the world's function of the same name ends the
    // registration, so the joint is not made again.
    RemoveJoint();
    if (_registered) {
        _world->RemoveJoint(*this);
        _registered = false;
    }
}

void HingeJoint2D::OnDestroy() {
    OnDisable();
}

void HingeJoint2D::TryMakeJoint() {
    if (_jointMade) return;
    Rigidbody2D* own = GetComponent<Rigidbody2D>();
    if (!own || !own->_body) {
        // A rigid body whose physics body does not exist yet is waited for silently. The flag is
        // shared with the self-connection error below, so repeated attempts log one message at
        // most.
        if (!own && !_warnedNoBody) {
            Log::Warning("HingeJoint2D on '" + GetName() + "' has no Rigidbody2D on its object");
            _warnedNoBody = true;
        }
        return;
    }
    Rigidbody2D* connected = _connectedBody.Get();
    if (_hasConnectedBody && (!connected || !connected->_body)) return;  // destroyed, or not awake yet
    if (connected == own) {
        if (!_warnedNoBody) Log::Error("HingeJoint2D on '" + GetName() + "' is connected to its own body");
        _warnedNoBody = true;
        return;
    }

    // The joint is made from where the transforms are now.
    _world->SyncFromTransform(*own->_body);
    if (connected) _world->SyncFromTransform(*connected->_body);
    b2Body* bodyB = own->_body->body;
    b2Body* bodyA = connected ? connected->_body->body : _world->_impl->ground;

    const Vector3 worldAnchor = GetTransform().TransformPoint(Vector3(_anchor));
    Vector2 connectedWorld = worldAnchor.XY();
    if (!_autoConfigureConnectedAnchor) {
        connectedWorld = connected ? connected->GetTransform().TransformPoint(Vector3(_connectedAnchor)).XY()
                                   : _connectedAnchor;
    } else {
        // Stored back so that `GetConnectedAnchor` reports the pivot in use, and so that it
        // remains if auto configuration is later switched off.
        _connectedAnchor =
            connected ? connected->GetTransform().InverseTransformPoint(worldAnchor).XY() : worldAnchor.XY();
    }

    b2RevoluteJointDef def;
    def.bodyA = bodyA;
    def.bodyB = bodyB;
    def.localAnchorA = bodyA->GetLocalPoint(ToBox2D(connectedWorld));
    def.localAnchorB = bodyB->GetLocalPoint(ToBox2D(worldAnchor.XY()));
    // Box2D measures the joint angle from this difference, which makes the present pose zero. With
    // the own body at 30 degrees and the connected one at 10, the reference is 20 degrees; turning
    // the own body to 45 then reads as 45 - 10 - 20 = 15.
    def.referenceAngle = bodyB->GetAngle() - bodyA->GetAngle();
    def.collideConnected = _enableCollision;
    def.enableLimit = _useLimits;
    def.lowerAngle = _limits.min * DegreesToRadians;
    def.upperAngle = _limits.max * DegreesToRadians;
    def.enableMotor = _useMotor;
    def.motorSpeed = _motor.motorSpeed * DegreesToRadians;
    def.maxMotorTorque = _motor.maxMotorTorque;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    _world->_impl->world.CreateJoint(&def);
    _ownBody = Handle<Rigidbody2D>(own);
    _jointMade = true;
}

void HingeJoint2D::RemoveJoint() {
    if (!_jointMade) return;
    _jointMade = false;
    if (b2RevoluteJoint* joint = FindJoint(BodyOf(_ownBody), *this)) _world->_impl->world.DestroyJoint(joint);
}

void HingeJoint2D::Remake() {
    RemoveJoint();  // made again at the next physics frame while registered
}

// Changes the joint in place because remaking it would take the current pose as the new zero
// angle. Without a joint the fields just keep their values until `TryMakeJoint` reads them.
void HingeJoint2D::ApplyLimitsAndMotor() const {
    if (!_jointMade) return;
    b2RevoluteJoint* joint = FindJoint(BodyOf(_ownBody), *this);
    if (!joint) return;
    joint->EnableLimit(_useLimits);
    joint->SetLimits(_limits.min * DegreesToRadians, _limits.max * DegreesToRadians);
    joint->EnableMotor(_useMotor);
    joint->SetMotorSpeed(_motor.motorSpeed * DegreesToRadians);
    joint->SetMaxMotorTorque(_motor.maxMotorTorque);
}

float HingeJoint2D::GetJointAngle() const {
    if (!_jointMade) return 0.0f;
    const b2RevoluteJoint* joint = FindJoint(BodyOf(_ownBody), *this);
    return joint ? joint->GetJointAngle() * RadiansToDegrees : 0.0f;
}

float HingeJoint2D::GetJointSpeed() const {
    if (!_jointMade) return 0.0f;
    const b2RevoluteJoint* joint = FindJoint(BodyOf(_ownBody), *this);
    return joint ? joint->GetJointSpeed() * RadiansToDegrees : 0.0f;
}

// ---- Settings ---------------------------------------------------------------------------------

void HingeJoint2D::SetConnectedBody(Handle<Rigidbody2D> body) {
    _connectedBody = std::move(body);
    // Kept apart from the handle, which resolves to null once the body is destroyed;
    // `TryMakeJoint` must then wait instead of pinning to the world.
    _hasConnectedBody = static_cast<bool>(_connectedBody);
    Remake();
}

void HingeJoint2D::SetAnchor(Vector2 anchor) {
    _anchor = anchor;
    Remake();
}

void HingeJoint2D::SetConnectedAnchor(Vector2 anchor) {
    _connectedAnchor = anchor;
    Remake();
}

void HingeJoint2D::SetAutoConfigureConnectedAnchor(bool autoConfigure) {
    _autoConfigureConnectedAnchor = autoConfigure;
    Remake();
}

void HingeJoint2D::SetEnableCollision(bool enable) {
    _enableCollision = enable;
    Remake();
}

void HingeJoint2D::SetUseLimits(bool useLimits) {
    _useLimits = useLimits;
    ApplyLimitsAndMotor();
}

void HingeJoint2D::SetLimits(JointAngleLimits2D limits) {
    // Box2D requires the lower limit not to exceed the upper, so 30 to -10 is stored as -10 to 30.
    if (limits.min > limits.max) std::swap(limits.min, limits.max);
    _limits = limits;
    ApplyLimitsAndMotor();
}

void HingeJoint2D::SetUseMotor(bool useMotor) {
    _useMotor = useMotor;
    ApplyLimitsAndMotor();
}

void HingeJoint2D::SetMotor(JointMotor2D motor) {
    // A negative torque bound becomes 0, which leaves the motor without any strength.
    motor.maxMotorTorque = std::max(0.0f, motor.maxMotorTorque);
    _motor = motor;
    ApplyLimitsAndMotor();
}

}  // namespace Mirefold::Engine
