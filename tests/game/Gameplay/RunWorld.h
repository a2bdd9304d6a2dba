#pragma once

// A whole street for the run's tests: the game headless (`App::HeadlessGame`) on the shipped
// content with a fresh save in a throw-away data folder, stepped frame by frame, with every
// notification of the bus recorded in order.

#include "App/HeadlessGame.h"
#include "Gameplay/Managers/EnemyManager.h"
#include "Gameplay/Managers/GameManager.h"
#include "Gameplay/Player.h"
#include "Gameplay/PortalManager.h"
#include "Meta/MetaManager.h"
#include "Meta/Savables/TutorialData.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "engine/Core/Log.h"
#include "engine/Core/Time.h"
#include "game/Gameplay/EventLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Mirefold::Kavo2::Testing {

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
                      std::uint32_t seed = 7)
        : _dataFolder(MakeDataFolder()) {
        Engine::Log::SetConsoleEnabled(false);
        _game = std::make_unique<App::HeadlessGame>(App::HeadlessGame::Settings{
            .contentFolder = KAVO2_SOURCE_CONTENT_DIR,
            .dataFolder = _dataFolder,
            .run = options,
            .prepare =
                [this, prepare, options] {
                    ObserverSystem::ObserverService::instance->SetTracer(recorder);
                    // The menu's demonstration and the trial button are past the first run.
                    if (options.start == Scenes::RunOptions::Start::Demonstration || options.trial) {
                        auto* tutorials = Meta::SaveLoadManager::GetSavable<Meta::Savables::TutorialData>();
                        if (tutorials) tutorials->CompleteTutorial(Enums::TutorialType::Initial);
                    }
                    if (prepare) prepare();
                },
            .seed = seed,
            .rethrowExceptions = true,
        });
    }

    ~RunWorld() {
        if (auto* bus = ObserverSystem::ObserverService::instance.Get()) bus->SetTracer(nullptr);
        _game.reset();
        std::filesystem::remove_all(_dataFolder);
        Engine::Log::SetConsoleEnabled(true);
    }

    RunWorld(const RunWorld&) = delete;
    RunWorld& operator=(const RunWorld&) = delete;

    void RunFrames(int count) { _game->RunFrames(count); }
    void RunSeconds(float seconds) { _game->RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    /// Steps until `done` holds (checked after every frame) or `maxFrames` have run; whether it held.
    bool RunUntil(const std::function<bool()>& done, int maxFrames) {
        return _game->RunUntil(done, maxFrames);
    }

    Gameplay::GameManager& Game() const { return *Gameplay::GameManager::instance; }
    Gameplay::EnemyManager& Lanes() const { return *Gameplay::EnemyManager::instance; }
    Gameplay::PortalManager& Portal() const { return *Gameplay::PortalManager::instance; }
    Gameplay::Player& Hero() const { return Game().GetPlayer(); }
    ObserverSystem::ObserverService& Bus() const { return *ObserverSystem::ObserverService::instance; }

    /// The recorded notifications of `id`, in order.
    std::vector<EventLog::Entry> Events(std::string_view id) const { return recorder->EntriesOf(id); }
    std::size_t Count(std::string_view id) const { return static_cast<std::size_t>(recorder->Count(id)); }
    const std::filesystem::path& DataFolder() const { return _dataFolder; }

    std::shared_ptr<EventLog> recorder = std::make_shared<EventLog>();

private:
    static std::filesystem::path MakeDataFolder() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        auto folder = std::filesystem::temp_directory_path() /
                      ("kavo2_run_" + std::string(test->test_suite_name()) + "_" + test->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        return folder;
    }

    std::filesystem::path _dataFolder;
    std::unique_ptr<App::HeadlessGame> _game;
};

}  // namespace Mirefold::Kavo2::Testing
