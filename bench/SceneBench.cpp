// A busy scene through the component systems: figures, sprites and effects stepping headless, and
// the cost of building the frame's draw list from them.
#include "engine/Core/Engine.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Transform.h"
#include "engine/Scene/CameraComponent.h"
#include "engine/Scene/ParticleSystemComponent.h"
#include "engine/Scene/RenderSystem.h"
#include "engine/Scene/SkeletonAnimation.h"
#include "engine/Scene/SkeletonCache.h"
#include "engine/Scene/SpriteRenderer.h"
#include "engine/Scene/TweenTransform.h"
#include "engine/Skeleton/SkeletonLoader.h"

#include <benchmark/benchmark.h>

using namespace Mirefold::Engine;

namespace {

// Needs a live Engine, which both benchmarks construct first. Each figure brings a skeleton
// animation, a child sprite with a running shake tween and a playing particle system, so the load
// on all of these grows with the argument.
void BuildScene(int figures) {
    // Registered under the name that each SkeletonAnimation below asks for, so it has to come
    // before the loop.
    SkeletonCache::Get().Add("Figure", SkeletonLoader::LoadFile(std::string(KAVO2_SOURCE_CONTENT_DIR) +
                                                                "/../tests/fixtures/Skeletons/Figure.json"));
    SceneObject::Create("Camera").GetTransform().SetPosition({0, 0, -10});
    SceneObject::Create("Camera2").AddComponent<CameraComponent>();
    for (int i = 0; i < figures; ++i) {
        SceneObject& figure = SceneObject::Create("Figure");
        // Figures stand 0.3 apart from x = -5: 40 of them end at 6.7, and 200 end at 54.7.
        figure.GetTransform().SetPosition({i * 0.3f - 5, 0, 0});
        auto& animation = figure.AddComponent<SkeletonAnimation>("Figure");
        // Odd figures run and even ones idle, both looping, so the animations keep going however
        // many frames are timed.
        animation.GetState()->SetAnimation(0, i % 2 ? "Run" : "Idle", true);
        SceneObject& weapon = figure.CreateChild("Weapon");
        weapon.AddComponent<SpriteRenderer>("UI/Tile");
        TweenTransform::ShakePosition(weapon.GetTransform(), 100.0f);
        auto& blood = figure.AddComponent<ParticleSystemComponent>();
        blood.Play();
    }
}

void BM_SceneStepHeadless(benchmark::State& state) {
    Engine engine;
    BuildScene(static_cast<int>(state.range(0)));
    // Two untimed frames keep first-frame work out of the measurement.
    engine.RunFrames(2);
    for (auto _ : state) engine.RunFrames(1);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SceneStepHeadless)->Arg(40)->Arg(200);

void BM_SceneBuildFrame(benchmark::State& state) {
    Engine engine;
    BuildScene(static_cast<int>(state.range(0)));
    engine.RunFrames(2);
    // No frame is run inside the loop, so the same settled scene is turned into a draw list each
    // time and stepping costs nothing here.
    for (auto _ : state) benchmark::DoNotOptimize(RenderSystem::Get().BuildFrame().GetItems().size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SceneBuildFrame)->Arg(40)->Arg(200);

}  // namespace
