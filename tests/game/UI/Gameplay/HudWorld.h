#pragma once

// The run's screens on a whole street: a started run of the headless game (`RunWorld`) with its
// HUD, lanes that stay empty unless a test fills them, and helpers that drive the interface by
// element paths as a player's taps do.

#include "Meta/Savables/EconomyData.h"
#include "Meta/Savables/StageData.h"
#include "Meta/SaveLoadManager.h"
#include "UI/Gameplay/GameplayUIManager.h"
#include "UI/Popups/EndGamePopup.h"
#include "UI/Popups/PausePopup.h"
#include "UI/Popups/RevivePopup.h"
#include "UI/Popups/TutorialPopup.h"
#include "engine/Scene/RenderSystem.h"
#include "engine/Serialization/Json.h"
#include "engine/UI/UIDump.h"
#include "engine/UI/UIPath.h"
#include "engine/UI/UISystem.h"
#include "game/Gameplay/RunWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

namespace Mirefold::Kavo2::Testing {

class HudTest : public ::testing::Test {
protected:
    explicit HudTest(const std::function<void()>& prepare = CompleteTutorials)
        : world({.start = Scenes::RunOptions::Start::Run}, prepare) {
        world.RunUntil([this] { return world.Game().GetState() == Enums::GameState::Started; }, 240);
        world.Lanes().ToggleSpawning(false);
        world.Lanes().KillAllEnemies(false);
        world.RunFrames(2);
        world.recorder->Clear();
    }
    ~HudTest() override { Engine::Time::SetTimeScale(1.0f); }

    UI::Gameplay::GameplayUIManager& Hud() { return *UI::Gameplay::GameplayUIManager::instance; }
    ObserverSystem::ObserverService& Bus() { return world.Bus(); }
    Meta::Savables::EconomyData& Economy() {
        return *Meta::SaveLoadManager::GetSavable<Meta::Savables::EconomyData>();
    }
    Meta::Savables::StageData& Stages() {
        return *Meta::SaveLoadManager::GetSavable<Meta::Savables::StageData>();
    }

    /// Taps the element at `path` (under "GameplayCanvas/") and lets the press and the release
    /// happen; fails the test when the tap cannot click it.
    void Click(std::string_view path) {
        const std::string error = Engine::UI::ClickByPath("GameplayCanvas/" + std::string(path));
        ASSERT_EQ(error, "") << path;
        world.RunFrames(2);
    }
    /// Why a tap at `path` cannot click it now (empty when it can).
    std::string WhyNotClickable(std::string_view path) {
        auto& system = Engine::UI::UISystem::Get();
        system.Refresh();
        const Engine::UI::ElementLookup lookup =
            Engine::UI::FindElement(system, "GameplayCanvas/" + std::string(path));
        if (!lookup.element) return lookup.error;
        Engine::Vector2 point;
        return Engine::UI::CheckClickable(system, *lookup.element, point);
    }
    /// The shown element at `path` in the interface's description, or null.
    nlohmann::ordered_json Shown(std::string_view path) {
        const auto dump = Engine::UI::DescribeInterface(Engine::UI::UISystem::Get());
        for (const auto& element : dump["elements"]) {
            if (element["path"] == "GameplayCanvas/" + std::string(path)) return element;
        }
        return nullptr;
    }

    RunWorld world;
};

}  // namespace Mirefold::Kavo2::Testing
