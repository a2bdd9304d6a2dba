/*
 * Keeps a rigid body's settings in plain fields and mirrors them into a Box2D body that exists
 * from Awake until ReleaseBody. Setters store the value and pass it on if there is a body, so
 * Awake can apply whatever was set earlier. The pose and velocity getters ask the Box2D body while
 * it exists, since the simulation changes it, and otherwise fall back to the transform or the
 * fields. Box2D recomputes mass from densities on several occasions, so such changes are followed
 * by RefreshMass. Angles are degrees here and radians in Box2D.
 */
#include "engine/Physics/Rigidbody2D.h"

#include "engine/Core/Log.h"
#include "engine/Core/SceneObject.h"
#include "engine/Physics/Collider2D.h"
#include "engine/Physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <string>

namespace Mirefold::Engine {

namespace {

/// Inertia per kg of a body without shapes: a disc of diameter 1 (about its centre).
constexpr float ShapelessInertiaPerKilogram = 0.125f;

}  // namespace

Rigidbody2D::~Rigidbody2D() {
    // OnDestroy releases the body of every component that woke; this only covers a hook that failed.
    if (_body && _world) _world->DestroyBody(_body);
}

void Rigidbody2D::Awake() {
    _world = &PhysicsWorld::Get();
    _body = _world->CreateBody(_bodyType, GetTransform(), this);
    b2Body* body = _body->body;
    body->SetEnabled(false);  // until OnEnable
    body->SetGravityScale(_gravityScale);
    body->SetLinearDamping(_linearDamping);
    body->SetAngularDamping(_angularDamping);
    // Must come before the angular velocity, which Box2D sets to zero when the rotation lock
    // changes.
    body->SetFixedRotation(_freezeRotation);
    body->SetLinearVelocity(ToBox2D(_velocity));
    body->SetAngularVelocity(_angularVelocity * DegreesToRadians);
    for (Collider2D* collider : GetComponents<Collider2D>()) {
        if (collider->_wantsShapes) collider->Attach();  // from its own static body onto this one
    }
    // Comes after the colliders are attached, so that the mass is spread over all their shapes.
    RefreshMass();
}

void Rigidbody2D::OnEnable() {
    _inScene = true;
    RefreshEnabled();
}

void Rigidbody2D::OnDisable() {
    _inScene = false;
    RefreshEnabled();
}

void Rigidbody2D::OnDestroy() {
    ReleaseBody();
}

// Works in two passes over the colliders because the record is freed between them. The first
// unlinks those that point to it; by the second, `_body` is null, so a collider that attaches
// again cannot reach the freed record through this component.
void Rigidbody2D::ReleaseBody() {
    if (!_body) return;
    // Saved for the getters, which read the fields once the body is gone.
    const b2Vec2 velocity = _body->body->GetLinearVelocity();
    _velocity = FromBox2D(velocity);
    _angularVelocity = _body->body->GetAngularVelocity() * RadiansToDegrees;
    std::vector<Collider2D*> colliders = GetComponents<Collider2D>();
    for (Collider2D* collider : colliders) {
        if (collider->_attachedTo == _body) collider->_attachedTo = nullptr;  // shapes go with the body
    }
    _world->DestroyBody(_body);
    _body = nullptr;
    // Colliders that stay become static ones of their own.
    for (Collider2D* collider : colliders) {
        if (collider->_wantsShapes && !collider->IsBeingDeleted()) collider->Attach();
    }
}

void Rigidbody2D::RefreshEnabled() {
    if (!_body) return;
    const bool enabled = _inScene && _simulated;
    b2Body* body = _body->body;
    if (body->IsEnabled() == enabled) return;
    if (enabled) {
        // BeginSteps skips disabled bodies, so a transform moved in the meantime has not reached
        // this one. Syncing first lets the shapes enter the simulation at the right place.
        _world->SyncFromTransform(*_body);
        body->SetEnabled(true);
        body->SetAwake(true);
    } else {
        body->SetEnabled(false);
    }
}

// Lets Box2D derive mass, centre and inertia from the fixtures, then, without auto mass, replaces
// the result with one that weighs `_mass`. Any later recomputation by Box2D discards that
// replacement, so this has to run again after it.
void Rigidbody2D::RefreshMass() {
    if (!_body) return;
    b2Body* body = _body->body;
    if (body->GetType() != b2_dynamicBody) return;
    body->ResetMassData();
    if (_useAutoMass) return;
    bool hasShapeMass = false;
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        hasShapeMass = hasShapeMass || fixture->GetDensity() > 0.0f;
    }
    b2MassData mass;
    body->GetMassData(&mass);
    // Shapes that give 4 kg and an inertia of 2 become 1 kg and 0.5 for a `_mass` of 1, with the
    // centre of mass unchanged.
    if (hasShapeMass && mass.mass > 0.0f) {
        // Same shape, other weight: inertia about the origin scales with the mass.
        mass.I *= _mass / mass.mass;
        mass.mass = _mass;
    } else {
        mass.mass = _mass;
        mass.center.SetZero();
        // No shape has weight to scale from, so a `_mass` of 2 gets an inertia of 0.25 about the
        // body's origin.
        mass.I = _mass * ShapelessInertiaPerKilogram;
    }
    body->SetMassData(&mass);
}

// ---- Settings ---------------------------------------------------------------------------------

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    _bodyType = type;
    if (!_body) return;
    // Box2D recomputes the mass from the densities here, which drops a mass set by SetMass until
    // RefreshMass restores it.
    _body->body->SetType(ToBodyType(type));
    RefreshMass();
}

// Box2D reports no mass for static and kinematic bodies, so those return the stored setting.
float Rigidbody2D::GetMass() const {
    if (_body && _body->body->GetType() == b2_dynamicBody) return _body->body->GetMass();
    return _mass;
}

void Rigidbody2D::SetMass(float kilograms) {
    // Written this way to refuse NaN too, which `kilograms <= 0` would let through. The previous
    // mass stays in force.
    if (!(kilograms > 0.0f)) {
        Log::Error("A rigid body's mass must be positive, got " + std::to_string(kilograms) + " on '" +
                   GetName() + "'");
        return;
    }
    _mass = kilograms;
    RefreshMass();
}

void Rigidbody2D::SetUseAutoMass(bool useAutoMass) {
    _useAutoMass = useAutoMass;
    RefreshMass();
}

void Rigidbody2D::SetGravityScale(float scale) {
    _gravityScale = scale;
    if (_body) _body->body->SetGravityScale(scale);
}

void Rigidbody2D::SetLinearDamping(float damping) {
    // With zero as the first argument, NaN also ends up as 0.
    _linearDamping = std::max(0.0f, damping);
    if (_body) _body->body->SetLinearDamping(_linearDamping);
}

void Rigidbody2D::SetAngularDamping(float damping) {
    _angularDamping = std::max(0.0f, damping);
    if (_body) _body->body->SetAngularDamping(_angularDamping);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    _freezeRotation = freeze;
    if (!_body) return;
    _body->body->SetFixedRotation(freeze);  // resets the mass data
    RefreshMass();
}

void Rigidbody2D::SetSimulated(bool simulated) {
    _simulated = simulated;
    RefreshEnabled();
}

// ---- Motion -----------------------------------------------------------------------------------

Vector2 Rigidbody2D::GetVelocity() const {
    return _body ? FromBox2D(_body->body->GetLinearVelocity()) : _velocity;
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
    _velocity = velocity;
    if (_body) _body->body->SetLinearVelocity(ToBox2D(velocity));
}

float Rigidbody2D::GetAngularVelocity() const {
    return _body ? _body->body->GetAngularVelocity() * RadiansToDegrees : _angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    _angularVelocity = degreesPerSecond;
    if (_body) _body->body->SetAngularVelocity(degreesPerSecond * DegreesToRadians);
}

Vector2 Rigidbody2D::GetPosition() const {
    if (_body) return FromBox2D(_body->body->GetPosition());
    return GetSceneObject() ? GetTransform().GetPosition().XY() : Vector2{};
}

float Rigidbody2D::GetRotation() const {
    if (_body) return _body->body->GetAngle() * RadiansToDegrees;
    return GetSceneObject() ? GetTransform().GetRotation() : 0.0f;
}

// A force acts during the next step and is then cleared, so in a frame of several steps only the
// first one feels it. An impulse changes the velocity right away. Without a body the push is
// dropped, not stored.
void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (!_body) return;
    b2Body* body = _body->body;
    if (mode == ForceMode2D::Impulse) {
        body->ApplyLinearImpulseToCenter(ToBox2D(force), true);
    } else {
        body->ApplyForceToCenter(ToBox2D(force), true);
    }
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode) {
    if (!_body) return;
    b2Body* body = _body->body;
    if (mode == ForceMode2D::Impulse) {
        body->ApplyLinearImpulse(ToBox2D(force), ToBox2D(worldPoint), true);
    } else {
        body->ApplyForce(ToBox2D(force), ToBox2D(worldPoint), true);
    }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!_body) return;
    b2Body* body = _body->body;
    if (mode == ForceMode2D::Impulse) {
        body->ApplyAngularImpulse(torque, true);
    } else {
        body->ApplyTorque(torque, true);
    }
}

// Only records the target; StartMoves acts on it in the next step that finds the body enabled and
// not static. Another call before then replaces the target. Without `_hasPendingMoves`, StepOnce
// would not look for it.
void Rigidbody2D::MovePosition(Vector2 position) {
    if (!_body) return;
    _body->hasMovePosition = true;
    _body->movePosition = position;
    _world->_hasPendingMoves = true;
}

// Has its own flag, so a position and a rotation move can share one step. Angles are not wrapped:
// from 350 degrees, a target of 10 asks for 340 degrees backwards.
void Rigidbody2D::MoveRotation(float degrees) {
    if (!_body) return;
    _body->hasMoveRotation = true;
    _body->moveRotation = degrees;
    _world->_hasPendingMoves = true;
}

void Rigidbody2D::Teleport(Vector2 position, float degrees) {
    Transform& transform = GetTransform();
    transform.SetPosition({position.x, position.y, transform.GetPosition().z});
    transform.SetRotation(degrees);
    if (!_body) return;
    // A move left pending would pull the body away from its new pose in the next step.
    _body->hasMovePosition = _body->hasMoveRotation = false;
    _body->body->SetTransform(ToBox2D(position), degrees * DegreesToRadians);
    _body->body->SetAwake(true);
    // Storing what the transform reads back keeps the next SyncFromTransform from taking this for
    // another move by game code.
    _body->syncedPosition = transform.GetPosition().XY();
    _body->syncedRotation = transform.GetRotation();
}

}  // namespace Mirefold::Engine
