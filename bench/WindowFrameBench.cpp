// A busy game frame drawn by the window's own renderer: the chapter's scenery, 40 animated figures
// with weapons, effects and 30 labels, stepped, drawn and presented without frame pacing. Needs a
// display (run under xvfb-run); without one the benchmark reports that it was skipped.
#include "App/GameResources.h"
#include "Meta/ResourceManager.h"
#include "Scenes/BackgroundTemplates.h"
#include "engine/Core/Engine.h"
#include "engine/Core/SceneManager.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Transform.h"
#include "engine/Platform/Backend.h"
#include "engine/Scene/CameraComponent.h"
#include "engine/Scene/ParticleSystemComponent.h"
#include "engine/Scene/RenderSystem.h"
#include "engine/Scene/SkeletonAnimation.h"
#include "engine/Scene/TextLabel.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace Mirefold::Engine;

namespace {

void BuildBusyStreet() {
    Scene& scene = SceneManager::GetActiveScene();
    Mirefold::Kavo2::Scenes::BuildEnvironment(scene);
    SceneObject& camera = SceneObject::Create("Main Camera");
    camera.GetTransform().SetPosition({0, 1.9f, -7});
    camera.AddComponent<CameraComponent>();
    const char* animations[] = {"Run", "FistIdle", "Sword1hAttack0", "AxeIdle"};
    for (int i = 0; i < 40; ++i) {
        SceneObject& figure = SceneObject::Create("Figure");
        figure.GetTransform().SetPosition({(i - 20) * 0.35f, 0, 0});
        auto& animation = figure.AddComponent<SkeletonAnimation>("Humanoid");
        animation.SetFlipX(i < 20);
        if (auto* state = animation.GetState()) state->SetAnimation(0, animations[i % 4], true);
        if (i % 4 == 0) {
            ParticleSettings blood;
            blood.looping = true;
            blood.rateOverTime = 60;
            blood.gravity = {0, -9};
            blood.startColor = Color::FromBytes(160, 20, 20);
            figure.CreateChild("Blood").AddComponent<ParticleSystemComponent>(blood).Play();
        }
    }
    for (int i = 0; i < 30; ++i) {
        SceneObject& label = SceneObject::Create("Label");
        label.GetTransform().SetPosition({(i % 10 - 5) * 1.2f, 3.0f + (i / 10) * 0.5f, 0});
        label.AddComponent<TextLabel>(std::to_string(1000 * (i + 1)), 28);
    }
}

void BM_WindowBusyFrame(benchmark::State& state) {
    Engine engine;
    BackendOptions options;
    options.vsync = false;
    options.framePacing = false;
    std::unique_ptr<Backend> backend = Backend::Create(options);
    if (backend->IsHeadless()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    Mirefold::Kavo2::Meta::ResourceManager::SetContentRoot(KAVO2_SOURCE_CONTENT_DIR);
    Mirefold::Kavo2::App::GameResources::Register();
    RenderSystem::Get().AttachBackend(backend.get());
    BuildBusyStreet();
    for (int i = 0; i < 5; ++i) {  // upload the textures and fill the caches first
        engine.Step(1.0f / 60.0f);
        backend->Present();
    }
    for (auto _ : state) {
        engine.Step(1.0f / 60.0f);
        backend->Present();
    }
    state.SetLabel(backend->GetRendererName());
    RenderSystem::Get().AttachBackend(nullptr);
}
BENCHMARK(BM_WindowBusyFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
