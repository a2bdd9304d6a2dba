#pragma once

// A whole street for the run's tests: the shipped content, a fresh save in a throw-away data
// folder, the services of the loading scene and the main scene as the game builds it, stepped
// headless frame by frame, with every notification of the bus recorded in order.

#include "Gameplay/Managers/EnemyManager.h"
#include "Gameplay/Managers/GameManager.h"
#include "Gameplay/Player.h"
#include "Gameplay/PortalManager.h"
#include "Meta/GameResources.h"
#include "Meta/MetaManager.h"
#include "Meta/ResourceManager.h"
#include "Meta/SaveLoadManager.h"
#include "Meta/Savables/TutorialData.h"
#include "Meta/ServerTime.h"
#include "ObserverSystem/IEventTracer.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "Scenes/LoadingScene.h"
#include "Scenes/MainScene.h"
#include "Utility/DateTime.h"
#include "engine/Core/Engine.h"
#include "engine/Core/Log.h"
#include "engine/Core/Random.h"
#include "engine/Core/SceneManager.h"
#include "engine/Core/Time.h"
#include "engine/Scene/AudioContext.h"
#include "engine/Scene/RenderSystem.h"
#include "engine/Scene/SkeletonCache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Mirefold::Kavo2::Testing {

/// One recorded notification: its identifier and its arguments as the trace writes them.
struct RecordedEvent {
    std::string id;
    std::string args;
    int frame = 0;
};

class EventRecorder final : public ObserverSystem::IEventTracer {
public:
    void OnNotify(std::string_view identifier, std::string_view arguments) override {
        events.push_back({std::string(identifier), std::string(arguments), Engine::Time::GetFrameCount()});
    }
    std::vector<RecordedEvent> events;
};

/// A save that has been through every first-encounter lesson (for `RunWorld`'s `prepare`).
inline void CompleteTutorials() {
    auto* tutorials = Meta::SaveLoadManager::GetSavable<Meta::Savables::TutorialData>();
    ASSERT_NE(tutorials, nullptr);
    for (auto type : {Enums::TutorialType::Initial, Enums::TutorialType::Jumper, Enums::TutorialType::Tank}) {
        tutorials->CompleteTutorial(type);
    }
}

class RunWorld {
public:
    /// `prepare` runs after the save has loaded and before the main scene is built (a test sets
    /// up the save's progress or equipment there).
    explicit RunWorld(Scenes::RunOptions options = {}, const std::function<void()>& prepare = {},
                      std::uint32_t seed = 7) {
        Engine::Log::SetConsoleEnabled(false);
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        _dataFolder = std::filesystem::temp_directory_path() /
                      ("kavo2_run_" + std::string(test->test_suite_name()) + "_" + test->name());
        std::filesystem::remove_all(_dataFolder);
        std::filesystem::create_directories(_dataFolder);

        Engine::Random::InitState(static_cast<std::int32_t>(seed));
        Meta::ServerTime::SetClock([] {
            return Utilities::DateTime{std::chrono::local_days{std::chrono::year{2026} / 6 / 1}} + std::chrono::hours{12};
        });
        Meta::ResourceManager::ResetForTests();
        Meta::ResourceManager::SetContentRoot(KAVO2_SOURCE_CONTENT_DIR);
        Meta::SaveLoadManager::ResetForTests();
        engine.GetSystem<Engine::SkeletonCache>().SetContentDirectory(KAVO2_SOURCE_CONTENT_DIR);
        engine.GetSystem<Engine::AudioContext>().SetContentDirectory(KAVO2_SOURCE_CONTENT_DIR);
        Engine::RenderSystem::Get().SetScreenSize(1280, 720);
        Meta::GameResources::Register();

        Engine::SceneManager::RegisterScene(std::string(Scenes::LoadingSceneName), Scenes::BuildLoadingScene);
        Engine::SceneManager::RegisterScene(std::string(Scenes::MainSceneName),
                                            [options](Engine::Scene& scene) { Scenes::BuildMainScene(scene, options); });
        Engine::SceneManager::LoadScene(std::string(Scenes::LoadingSceneName));
        ObserverSystem::ObserverService::instance->SetTracer(recorder);
        Meta::SaveLoadManager::Initialize(_dataFolder);
        if (prepare) prepare();
        Engine::SceneManager::LoadSceneAdditive(std::string(Scenes::MainSceneName));
        // Until the main scene is up and its director has announced the first application state.
        RunUntil([] {
            auto* game = Gameplay::GameManager::instance.Get();
            return game && game->GetState() != Enums::GameState::Loading;
        }, 30);
    }

    ~RunWorld() {
        if (auto* bus = ObserverSystem::ObserverService::instance.Get()) bus->SetTracer(nullptr);
        Meta::SaveLoadManager::ResetForTests();
        Meta::ResourceManager::ResetForTests();
        Meta::ServerTime::SetClock({});
        Engine::Time::SetTimeScale(1.0f);
        std::filesystem::remove_all(_dataFolder);
        Engine::Log::SetConsoleEnabled(true);
    }

    RunWorld(const RunWorld&) = delete;
    RunWorld& operator=(const RunWorld&) = delete;

    void RunFrames(int count) { engine.RunFrames(count); }
    void RunSeconds(float seconds) { engine.RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    /// Steps until `done` holds (checked after every frame) or `maxFrames` have run; whether it held.
    bool RunUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            engine.RunFrames(1);
            if (done()) return true;
        }
        return false;
    }

    Gameplay::GameManager& Game() const { return *Gameplay::GameManager::instance; }
    Gameplay::EnemyManager& Lanes() const { return *Gameplay::EnemyManager::instance; }
    Gameplay::PortalManager& Portal() const { return *Gameplay::PortalManager::instance; }
    Gameplay::Player& Hero() const { return Game().GetPlayer(); }
    ObserverSystem::ObserverService& Bus() const { return *ObserverSystem::ObserverService::instance; }

    /// The recorded notifications of `id`, in order.
    std::vector<RecordedEvent> Events(std::string_view id) const {
        std::vector<RecordedEvent> found;
        for (const auto& event : recorder->events) {
            if (event.id == id) found.push_back(event);
        }
        return found;
    }
    std::size_t Count(std::string_view id) const { return Events(id).size(); }
    const std::filesystem::path& DataFolder() const { return _dataFolder; }

    Engine::Engine engine{{.rethrowExceptions = true}};
    std::shared_ptr<EventRecorder> recorder = std::make_shared<EventRecorder>();

private:
    std::filesystem::path _dataFolder;
};

}  // namespace Mirefold::Kavo2::Testing
