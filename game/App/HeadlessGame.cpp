#include "App/HeadlessGame.h"

#include "App/Boot.h"
#include "Gameplay/Managers/GameManager.h"
#include "Meta/ServerTime.h"
#include "Scenes/MainScene.h"
#include "Utility/DateTime.h"
#include "engine/Core/Time.h"
#include "engine/Scene/RenderSystem.h"

#include <chrono>

namespace Mirefold::Kavo2::App {

HeadlessGame::HeadlessGame(Settings settings)
    : _engine(std::make_unique<Engine::Engine>(
          Engine::EngineSettings{.rethrowExceptions = settings.rethrowExceptions})) {
    // A fixed calendar day: energy, attempts and logins do the same in every run.
    Meta::ServerTime::SetClock([] {
        return Utilities::DateTime{std::chrono::local_days{std::chrono::year{2026} / 6 / 1}} +
               std::chrono::hours{12};
    });
    Engine::RenderSystem::Get().SetScreenSize(1280, 720);
    BootSettings boot;
    boot.contentFolder = settings.contentFolder;
    boot.dataFolder = settings.dataFolder;
    boot.seed = settings.seed;
    _boot = std::make_unique<Boot>(std::move(boot));
    _boot->StartScenes(settings.run);
    _boot->LoadSave();
    if (settings.prepare) settings.prepare();
    _boot->OpenScene(Scenes::MainSceneName);
    RunUntil(
        [] {
            auto* game = Gameplay::GameManager::instance.Get();
            return game && game->GetState() != Enums::GameState::Loading;
        },
        30);
}

HeadlessGame::~HeadlessGame() {
    _boot.reset();
    _engine.reset();
    Meta::ServerTime::SetClock({});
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
