#include "App/HeadlessGame.h"

#include "App/GameResources.h"
#include "Gameplay/Managers/GameManager.h"
#include "Meta/ResourceManager.h"
#include "Meta/SaveLoadManager.h"
#include "Meta/ServerTime.h"
#include "Scenes/LoadingScene.h"
#include "Scenes/MainScene.h"
#include "Utility/DateTime.h"
#include "engine/Core/Random.h"
#include "engine/Core/SceneManager.h"
#include "engine/Core/Time.h"
#include "engine/Scene/AudioContext.h"
#include "engine/Scene/RenderSystem.h"
#include "engine/Scene/SkeletonCache.h"

#include <chrono>

namespace Mirefold::Kavo2::App {

using Meta::ResourceManager;
using Meta::SaveLoadManager;
using Meta::ServerTime;

HeadlessGame::HeadlessGame(Settings settings)
    : _engine(std::make_unique<Engine::Engine>(
          Engine::EngineSettings{.rethrowExceptions = settings.rethrowExceptions})) {
    Engine::Random::InitState(static_cast<std::int32_t>(settings.seed));
    // A fixed calendar day: energy, attempts and logins do the same in every run.
    ServerTime::SetClock([] {
        return Utilities::DateTime{std::chrono::local_days{std::chrono::year{2026} / 6 / 1}} +
               std::chrono::hours{12};
    });
    ResourceManager::ResetForTests();
    ResourceManager::SetContentRoot(settings.contentFolder);
    SaveLoadManager::ResetForTests();
    const std::string content = settings.contentFolder.string();
    _engine->GetSystem<Engine::SkeletonCache>().SetContentDirectory(content);
    _engine->GetSystem<Engine::AudioContext>().SetContentDirectory(content);
    Engine::RenderSystem::Get().SetScreenSize(1280, 720);
    GameResources::Register();

    Engine::SceneManager::RegisterScene(std::string(Scenes::LoadingSceneName), Scenes::BuildLoadingScene);
    Engine::SceneManager::RegisterScene(
        std::string(Scenes::MainSceneName),
        [run = settings.run](Engine::Scene& scene) { Scenes::BuildMainScene(scene, run); });
    Engine::SceneManager::LoadScene(std::string(Scenes::LoadingSceneName));
    SaveLoadManager::Initialize(settings.dataFolder);
    if (settings.prepare) settings.prepare();
    Engine::SceneManager::LoadSceneAdditive(std::string(Scenes::MainSceneName));
    RunUntil(
        [] {
            auto* game = Gameplay::GameManager::instance.Get();
            return game && game->GetState() != Enums::GameState::Loading;
        },
        30);
}

HeadlessGame::~HeadlessGame() {
    _engine.reset();
    SaveLoadManager::ResetForTests();
    ResourceManager::ResetForTests();
    ServerTime::SetClock({});
    Engine::Time::SetTimeScale(1.0f);
}

bool HeadlessGame::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        _engine->RunFrames(1);
        if (done()) return true;
    }
    return false;
}

}  // namespace Mirefold::Kavo2::App
