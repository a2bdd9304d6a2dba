#pragma once

#include "engine/Core/Vector.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Mirefold::Engine {

class ConstantForce2D;
class Engine;
class HingeJoint2D;
class Rigidbody2D;
class Transform;
struct PhysicsBody;
enum class RigidbodyType2D;

/// When the 2D physics advances.
enum class SimulationMode {
    FixedUpdate,  ///< steps of `Time::GetFixedDeltaTime()` as scaled time accumulates
    Update,       ///< one step of the frame's scaled delta per rendered frame (smooth slow motion)
    Script,       ///< only when `PhysicsWorld::Simulate` is called
};

/// The 2D physics of an engine context (Box2D underneath), reached with
/// `Engine::GetSystem<PhysicsWorld>()` or `PhysicsWorld::Get()`. Made on first use, it adds itself
/// to the frame's Physics stage; it is deleted with the context after every object, so bodies,
/// colliders and joints (owned by their components) are gone first. 1 world unit is 1 metre;
/// rotations are degrees counter-clockwise, as on `Transform`.
///
/// A frame of physics: the world poses of the transforms that game code moved since the last
/// frame are pushed into their bodies (a teleport), joints waiting for their bodies are made,
/// then each step applies constant forces and pending physics moves and advances the simulation;
/// finally the dynamic and kinematic bodies write their poses back to their transforms (world
/// space). Everything runs in creation and registration order, so equal inputs give equal results.
class PhysicsWorld {
public:
    static constexpr int DefaultMaximumStepsPerFrame = 8;
    static constexpr int DefaultVelocityIterations = 8;
    static constexpr int DefaultPositionIterations = 3;

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The world of the current engine context (made on first use); throws without a context.
    static PhysicsWorld& Get();

    /// Acceleration of gravity (m/s²); default (0, -9.81).
    Vector2 GetGravity() const;
    void SetGravity(Vector2 gravity);

    SimulationMode GetSimulationMode() const { return _mode; }
    /// Switching keeps the fixed-step accumulator, so going back to FixedUpdate does not jump.
    void SetSimulationMode(SimulationMode mode) { _mode = mode; }

    /// Fixed steps one frame may take; time beyond them is dropped so that a slow frame cannot
    /// start a spiral of ever longer frames. At least 1.
    int GetMaximumStepsPerFrame() const { return _maximumStepsPerFrame; }
    void SetMaximumStepsPerFrame(int steps);
    /// Solver iterations of each step (at least 1 each).
    void SetSolverIterations(int velocityIterations, int positionIterations);

    /// Runs one step of `deltaTime` seconds now, with the transform synchronisation around it.
    /// The way to advance in `SimulationMode::Script`; non-positive or non-finite deltas are ignored.
    void Simulate(float deltaTime);

    /// Steps taken since the world was made.
    std::int64_t GetStepCount() const { return _stepCount; }
    /// Scaled seconds waiting in the fixed-step accumulator (less than one fixed step after a frame).
    double GetAccumulatedTime() const { return _accumulator; }
    /// Bodies in the simulation, including the static bodies of colliders without a rigid body.
    std::size_t GetBodyCount() const;
    /// Joints in the simulation.
    std::size_t GetJointCount() const;

private:
    friend class Collider2D;
    friend class ConstantForce2D;
    friend class HingeJoint2D;
    friend class Rigidbody2D;
    struct Impl;

    /// The Physics stage: steps as the simulation mode says.
    void RunFrame();
    void BeginSteps();
    void StepOnce(float deltaTime);
    void EndSteps();
    void ApplyConstantForces();
    void StartMoves(float deltaTime);
    void FinishMoves();

    /// A body at `transform`'s world pose, owned by this world until `DestroyBody`.
    PhysicsBody* CreateBody(RigidbodyType2D type, Transform& transform, Rigidbody2D* rigidbody);
    /// Destroys the body with its fixtures and the joints attached to it; null is ignored.
    void DestroyBody(PhysicsBody* body);
    /// Teleports `body` to its transform's world pose when game code moved the transform since the
    /// pose was last exchanged.
    void SyncFromTransform(PhysicsBody& body);
    /// Writes the body's pose to its transform and remembers what the transform then reads.
    void WriteToTransform(PhysicsBody& body);
    /// A joint lost because one of its bodies was destroyed (Box2D's user data of the joint).
    void ForgetJoint(std::uintptr_t userData);

    void AddConstantForce(ConstantForce2D& force);
    void RemoveConstantForce(ConstantForce2D& force);
    void AddJoint(HingeJoint2D& joint);
    void RemoveJoint(HingeJoint2D& joint);

    Engine& _engine;
    std::unique_ptr<Impl> _impl;
    int _stageCallbackId = 0;
    SimulationMode _mode = SimulationMode::FixedUpdate;
    int _maximumStepsPerFrame = DefaultMaximumStepsPerFrame;
    int _velocityIterations = DefaultVelocityIterations;
    int _positionIterations = DefaultPositionIterations;
    /// Double so that frame deltas summing to whole steps do not drift over a long session.
    double _accumulator = 0.0;
    std::int64_t _stepCount = 0;
    /// Some body has a MovePosition or MoveRotation waiting for the next step.
    bool _hasPendingMoves = false;
};

}  // namespace Mirefold::Engine
