#include "App/HeadlessGame.h"

#include "App/Boot.h"
#include "Gameplay/Managers/GameManager.h"
#include "Meta/MetaManager.h"
#include "Meta/ServerTime.h"
#include "ObserverSystem/Handler.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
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
    boot.offline = settings.offline;
    _boot = std::make_unique<Boot>(std::move(boot));
    if (settings.booted) settings.booted();
    _boot->StartScenes(settings.run);
    if (settings.started) settings.started();
    if (settings.prepare) {
        // The save is in by the begin event of the main scene's load, and the scene is built later.
        _prepare = ObserverSystem::ObserverService::instance->Subscribe(
            ObserverSystem::ObserverEvent::OnMetaStateBegin::LoadingMainScene,
            ObserverSystem::Handler<>::Bind(this, 0, [prepare = std::move(settings.prepare)] { prepare(); }));
    }
    // A run asked for starts in the frame after the menu is reached.
    const bool run = settings.run.start == Scenes::RunOptions::Start::Run;
    RunUntil(
        [run] {
            const auto* meta = Meta::MetaManager::instance.Get();
            const auto* game = Gameplay::GameManager::instance.Get();
            if (!meta || !game || game->GetState() == Enums::GameState::Loading) return false;
            return meta->GetState() == Meta::MetaState::Gameplay ||
                   (!run && meta->GetState() == Meta::MetaState::MainMenu);
        },
        MaxStartFrames);
    _prepare = {};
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
