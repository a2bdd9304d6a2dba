// Ragdolls as the game drops them: hinged chains of boxes that collide with the floor only.

#include "engine/Core/Engine.h"
#include "engine/Core/SceneObject.h"
#include "engine/Physics/BoxCollider2D.h"
#include "engine/Physics/HingeJoint2D.h"
#include "engine/Physics/PhysicsWorld.h"
#include "engine/Physics/Rigidbody2D.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace Mirefold::Engine;

constexpr int RagdollCount = 10;
constexpr int BonesPerRagdoll = 10;
/// Steps after which the ragdolls are thrown again, so the measure covers flight and landing
/// rather than bodies asleep on the floor.
constexpr int StepsPerThrow = 150;

struct Bone {
    Rigidbody2D* body;
    Vector2 start;
};

class RagdollScene {
public:
    explicit RagdollScene(bool limits) {
        SceneObject& floor = SceneObject::Create("Floor");
        floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        floor.AddComponent<BoxCollider2D>().SetSize({200.0f, 1.0f});
        const CollisionFilter2D part{.categoryBits = 0x0002, .maskBits = 0x0001};
        for (int ragdoll = 0; ragdoll < RagdollCount; ++ragdoll) {
            Rigidbody2D* previous = nullptr;
            for (int bone = 0; bone < BonesPerRagdoll; ++bone) {
                SceneObject& object = SceneObject::Create("Bone");
                const Vector2 start{static_cast<float>(ragdoll) * 4.0f + static_cast<float>(bone) * 0.3f,
                                    2.0f};
                object.GetTransform().SetPosition(Vector3(start));
                auto& body = object.AddComponent<Rigidbody2D>();
                auto& box = object.AddComponent<BoxCollider2D>();
                box.SetSize({0.3f, 0.12f});
                box.SetFilter(part);
                if (previous) {
                    auto& hinge = object.AddComponent<HingeJoint2D>();
                    hinge.SetConnectedBody(MakeHandle(previous));
                    hinge.SetAnchor({-0.15f, 0.0f});
                    hinge.SetUseLimits(limits);
                    hinge.SetLimits({-60.0f, 60.0f});
                }
                _bones.push_back({&body, start});
                previous = &body;
            }
        }
        world.Simulate(1.0f / 60.0f);  // makes the joints
        Throw();
    }

    void Throw() {
        for (std::size_t i = 0; i < _bones.size(); ++i) {
            _bones[i].body->Teleport(_bones[i].start, 0.0f);
            _bones[i].body->SetAngularVelocity(0.0f);
            _bones[i].body->SetVelocity({0.0f, 0.0f});
            if (i % BonesPerRagdoll == 2) _bones[i].body->SetVelocity({6.0f, 8.0f});  // the hit bone
        }
    }

    Engine engine;
    PhysicsWorld& world = PhysicsWorld::Get();

private:
    std::vector<Bone> _bones;
};

/// One 1/60 s step with the synchronisation around it; argument 1: joints with angle limits.
void PhysicsStepTenRagdolls(benchmark::State& state) {
    RagdollScene scene(state.range(0) != 0);
    scene.world.SetSimulationMode(SimulationMode::Script);
    int steps = 0;
    for (auto _ : state) {
        scene.world.Simulate(1.0f / 60.0f);
        if (++steps == StepsPerThrow) {
            state.PauseTiming();
            scene.Throw();
            steps = 0;
            state.ResumeTiming();
        }
    }
    state.counters["bodies"] = static_cast<double>(scene.world.GetBodyCount());
}
BENCHMARK(PhysicsStepTenRagdolls)->ArgName("limits")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

/// The same through the frame loop: one fixed step per 1/60 s frame.
void PhysicsFrameTenRagdolls(benchmark::State& state) {
    RagdollScene scene(true);
    int steps = 0;
    for (auto _ : state) {
        scene.engine.Step(1.0f / 60.0f);
        if (++steps == StepsPerThrow) {
            state.PauseTiming();
            scene.Throw();
            steps = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(PhysicsFrameTenRagdolls)->Unit(benchmark::kMicrosecond);

}  // namespace
