/*
 * Advances a Box2D world from the engine's Physics stage and keeps body poses and transforms in
 * agreement around it. The stage callback and a direct Simulate call bracket their steps the same
 * way: BeginSteps pulls moved transforms into the bodies, StepOnce runs, and EndSteps writes poses
 * back. Each PhysicsBody record holds the pose last exchanged with its transform, which is how a
 * move by game code is told from a write by the physics. Rigid bodies leave move requests on those
 * records, and StartMoves and FinishMoves turn them into velocities that last one step.
 */
#include "engine/Physics/PhysicsWorld.h"

#include "engine/Core/Engine.h"
#include "engine/Core/Transform.h"
#include "engine/Physics/ConstantForce2D.h"
#include "engine/Physics/HingeJoint2D.h"
#include "engine/Physics/PhysicsWorldImpl.h"
#include "engine/Physics/Rigidbody2D.h"

#include <algorithm>
#include <cmath>

namespace Mirefold::Engine {

namespace {

/// A frame delta this close below a whole number of fixed steps still takes them: deltas like
/// 1/120 s do not sum to 1/60 s exactly in floating point.
constexpr double StepTolerance = 1e-4;

}  // namespace

// The ground body is not entered in `bodies`, so the sync loops do not see it and GetBodyCount has
// to subtract it.
PhysicsWorld::Impl::Impl(PhysicsWorld& owner) : owner(owner), world(b2Vec2(0.0f, -9.81f)) {
    world.SetDestructionListener(this);
    b2BodyDef def;
    ground = world.CreateBody(&def);
}

PhysicsWorld::PhysicsWorld(Engine& engine) : _engine(engine), _impl(std::make_unique<Impl>(*this)) {
    _stageCallbackId = _engine.AddStageCallback(FrameStage::Physics, [this] { RunFrame(); });
}

PhysicsWorld::~PhysicsWorld() {
    // The callback captures `this`, so it must be gone before the members are.
    _engine.RemoveStageCallback(_stageCallbackId);
    // Components release their bodies before the context deletes its systems; anything left is
    // freed with the Box2D world.
    _impl->world.SetDestructionListener(nullptr);
}

PhysicsWorld& PhysicsWorld::Get() {
    return Engine::Current().GetSystem<PhysicsWorld>();
}

Vector2 PhysicsWorld::GetGravity() const {
    return FromBox2D(_impl->world.GetGravity());
}

void PhysicsWorld::SetGravity(Vector2 gravity) {
    _impl->world.SetGravity(ToBox2D(gravity));
    // Box2D does not integrate sleeping bodies, so a resting body would ignore the new gravity
    // until something else woke it.
    for (b2Body* body = _impl->world.GetBodyList(); body; body = body->GetNext()) body->SetAwake(true);
}

void PhysicsWorld::SetMaximumStepsPerFrame(int steps) {
    _maximumStepsPerFrame = std::max(1, steps);
}

void PhysicsWorld::SetSolverIterations(int velocityIterations, int positionIterations) {
    _velocityIterations = std::max(1, velocityIterations);
    _positionIterations = std::max(1, positionIterations);
}

std::size_t PhysicsWorld::GetBodyCount() const {
    return static_cast<std::size_t>(_impl->world.GetBodyCount()) - 1;  // not the ground
}

std::size_t PhysicsWorld::GetJointCount() const {
    return static_cast<std::size_t>(_impl->world.GetJointCount());
}

// ---- Stepping ---------------------------------------------------------------------------------

void PhysicsWorld::RunFrame() {
    const TimeState& time = _engine.GetTimeState();
    switch (_mode) {
        case SimulationMode::Script:
            return;
        case SimulationMode::Update:
            Simulate(time.deltaTime);
            return;
        case SimulationMode::FixedUpdate:
            break;
    }
    const double step = time.fixedDeltaTime;
    // The negated comparison refuses a NaN step along with zero and negative ones, ahead of the
    // division below.
    if (!(step > 0.0)) return;
    _accumulator += time.deltaTime;
    // With a step of 0.02 s and 0.05 s accumulated, the quotient 2.5 gives 2 steps and leaves 0.01
    // s for later frames. A quotient of 0.99999 still counts as 1 step, because the tolerance
    // lifts it over the whole number.
    int steps = static_cast<int>(std::floor(_accumulator / step + StepTolerance));
    if (steps <= 0) return;
    if (steps > _maximumStepsPerFrame) {
        steps = _maximumStepsPerFrame;
        // With a limit of 8 steps of 0.02 s, a backlog of 0.5 s (25 steps) is cut to 0.16 s, which
        // the subtraction below brings to zero.
        _accumulator = step * static_cast<double>(steps);  // the rest is dropped
    }
    // A step granted by the tolerance can cost slightly more than was accumulated, hence the clamp
    // at zero.
    _accumulator = std::max(0.0, _accumulator - step * static_cast<double>(steps));
    BeginSteps();
    for (int i = 0; i < steps; ++i) StepOnce(time.fixedDeltaTime);
    EndSteps();
}

void PhysicsWorld::Simulate(float deltaTime) {
    if (!std::isfinite(deltaTime) || deltaTime <= 0.0f) return;
    BeginSteps();
    StepOnce(deltaTime);
    EndSteps();
}

// Runs once before a group of steps, not before each one. Disabled bodies are left out here;
// Rigidbody2D::RefreshEnabled syncs them when they come back. Poses go first, so that joints are
// made between bodies that already stand where their transforms are.
void PhysicsWorld::BeginSteps() {
    for (const auto& body : _impl->bodies) {
        if (body->body->IsEnabled()) SyncFromTransform(*body);
    }
    for (HingeJoint2D* joint : _impl->joints) {
        if (!joint->_jointMade) joint->TryMakeJoint();
    }
}

void PhysicsWorld::StepOnce(float deltaTime) {
    ApplyConstantForces();
    // Read before StartMoves, which clears the flag and sets it again only for moves that must
    // wait. FinishMoves has to run for the moves of this step, whatever the flag says afterwards.
    const bool moving = _hasPendingMoves;
    if (moving) StartMoves(deltaTime);
    _impl->world.Step(deltaTime, _velocityIterations, _positionIterations);
    if (moving) FinishMoves();
    ++_stepCount;
}

void PhysicsWorld::EndSteps() {
    for (const auto& body : _impl->bodies) {
        b2Body* b = body->body;
        if (b->GetType() != b2_staticBody && b->IsEnabled() && b->IsAwake()) WriteToTransform(*body);
    }
}

// Repeated for every step because Box2D clears the accumulated forces at the end of Step.
void PhysicsWorld::ApplyConstantForces() {
    for (ConstantForce2D* constant : _impl->constantForces) {
        Rigidbody2D* rigidbody = constant->_rigidbody.Get();
        if (!rigidbody) {
            rigidbody = constant->GetComponent<Rigidbody2D>();
            if (!rigidbody) continue;
            constant->_rigidbody = Handle<Rigidbody2D>(rigidbody);
        }
        if (!rigidbody->_body) continue;
        b2Body* body = rigidbody->_body->body;
        if (body->GetType() != b2_dynamicBody || !body->IsEnabled()) continue;
        // `relativeForce` is given in the body's own axes: on a body turned by 90 degrees, (1, 0)
        // pushes along world (0, 1).
        const b2Vec2 force =
            ToBox2D(constant->force) + b2Mul(body->GetTransform().q, ToBox2D(constant->relativeForce));
        if (force.x != 0.0f || force.y != 0.0f) body->ApplyForceToCenter(force, true);
        if (constant->torque != 0.0f) body->ApplyTorque(constant->torque, true);
    }
}

// Turns each pending target into the velocity that covers the distance in one step: going from x =
// 1 to x = 1.5 in 0.02 s takes 25 m/s. `deltaTime` is a divisor and must be positive, which
// RunFrame and Simulate check before stepping. When a frame takes several steps, the first one
// carries out the move.
void PhysicsWorld::StartMoves(float deltaTime) {
    _hasPendingMoves = false;
    for (const auto& record : _impl->bodies) {
        PhysicsBody& body = *record;
        if (!body.hasMovePosition && !body.hasMoveRotation) continue;
        b2Body* b = body.body;
        if (!b->IsEnabled() || b->GetType() == b2_staticBody) {
            _hasPendingMoves = true;  // waits until the body is simulated again
            continue;
        }
        body.savedVelocity = b->GetLinearVelocity();
        body.savedAngularVelocity = b->GetAngularVelocity();
        body.savedGravityScale = b->GetGravityScale();
        if (body.hasMovePosition) {
            b->SetLinearVelocity((1.0f / deltaTime) * (ToBox2D(body.movePosition) - b->GetPosition()));
            body.movingPosition = true;
        }
        if (body.hasMoveRotation) {
            b->SetAngularVelocity((body.moveRotation * DegreesToRadians - b->GetAngle()) / deltaTime);
            body.movingRotation = true;
        }
        body.hasMovePosition = body.hasMoveRotation = false;
        b->SetGravityScale(0.0f);  // the move, not gravity, says where the body ends
        b->SetAwake(true);
    }
}

// Contacts may have changed the velocity during the move. The part that was driven, linear or
// angular, returns to its saved value; a part that was not driven keeps what the step gave it.
void PhysicsWorld::FinishMoves() {
    for (const auto& record : _impl->bodies) {
        PhysicsBody& body = *record;
        if (!body.movingPosition && !body.movingRotation) continue;
        b2Body* b = body.body;
        if (body.movingPosition) b->SetLinearVelocity(body.savedVelocity);
        if (body.movingRotation) b->SetAngularVelocity(body.savedAngularVelocity);
        b->SetGravityScale(body.savedGravityScale);
        body.movingPosition = body.movingRotation = false;
    }
}

// ---- Bodies -----------------------------------------------------------------------------------

PhysicsBody* PhysicsWorld::CreateBody(RigidbodyType2D type, Transform& transform, Rigidbody2D* rigidbody) {
    auto record = std::make_unique<PhysicsBody>();
    record->transform = &transform;
    record->rigidbody = rigidbody;
    // The record starts with the pose the body is made at, so the first SyncFromTransform finds no
    // difference unless the transform moves in between.
    record->syncedPosition = transform.GetPosition().XY();
    record->syncedRotation = transform.GetRotation();
    b2BodyDef def;
    def.type = ToBodyType(type);
    def.position = ToBox2D(record->syncedPosition);
    def.angle = record->syncedRotation * DegreesToRadians;
    // The record is a separate heap object, so this address stays valid when `bodies` grows or
    // shifts.
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(record.get());
    record->body = _impl->world.CreateBody(&def);
    PhysicsBody* made = record.get();
    _impl->bodies.push_back(std::move(record));
    return made;
}

// The Box2D body goes first, while the record its user data points to is still alive. Erasing then
// frees the record, so the caller must drop its pointer, as Rigidbody2D::ReleaseBody does. The
// remaining records keep their creation order.
void PhysicsWorld::DestroyBody(PhysicsBody* body) {
    if (!body) return;
    _impl->world.DestroyBody(body->body);
    auto& bodies = _impl->bodies;
    auto found =
        std::find_if(bodies.begin(), bodies.end(), [body](const auto& owned) { return owned.get() == body; });
    if (found != bodies.end()) bodies.erase(found);
}

void PhysicsWorld::SyncFromTransform(PhysicsBody& body) {
    const Vector2 position = body.transform->GetPosition().XY();
    const float rotation = body.transform->GetRotation();
    // Exact comparison works here because WriteToTransform stores the values just as the transform
    // returns them. Past this point only the pose changes; the body keeps its velocities through
    // the teleport.
    if (position == body.syncedPosition && rotation == body.syncedRotation) return;
    body.syncedPosition = position;
    body.syncedRotation = rotation;
    body.body->SetTransform(ToBox2D(position), rotation * DegreesToRadians);
    body.body->SetAwake(true);
}

void PhysicsWorld::WriteToTransform(PhysicsBody& body) {
    Transform& transform = *body.transform;
    const b2Vec2 position = body.body->GetPosition();
    transform.SetPosition({position.x, position.y, transform.GetPosition().z});
    transform.SetRotation(body.body->GetAngle() * RadiansToDegrees);
    // What the transform reads back, which under a rotated or scaled parent may differ from the
    // body in the last bits: comparing against it tells game moves from our own writes.
    body.syncedPosition = transform.GetPosition().XY();
    body.syncedRotation = transform.GetRotation();
}

// Reached through SayGoodbye when Box2D destroys a joint along with one of its bodies. With
// `_jointMade` cleared, BeginSteps tries to make the joint again as long as it is registered.
void PhysicsWorld::ForgetJoint(std::uintptr_t userData) {
    if (auto* joint = reinterpret_cast<HingeJoint2D*>(userData)) joint->_jointMade = false;
}

// ---- Registries -------------------------------------------------------------------------------

void PhysicsWorld::AddConstantForce(ConstantForce2D& force) {
    _impl->constantForces.push_back(&force);
}

void PhysicsWorld::RemoveConstantForce(ConstantForce2D& force) {
    // Keeps the order of the other entries, which is the order the forces are applied in.
    std::erase(_impl->constantForces, &force);
}

void PhysicsWorld::AddJoint(HingeJoint2D& joint) {
    _impl->joints.push_back(&joint);
}

void PhysicsWorld::RemoveJoint(HingeJoint2D& joint) {
    std::erase(_impl->joints, &joint);
}

}  // namespace Mirefold::Engine
