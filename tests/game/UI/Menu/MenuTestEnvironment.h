#pragma once

// The menu on the interface's test services: the menu template added to the loading scene as the
// main scene adds it, driven only by the application's state events, with helpers to set the
// saved progress and to reach elements by their paths.

#include "Meta/Savables/EconomyData.h"
#include "Meta/Savables/StageData.h"
#include "Meta/Savables/TutorialData.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "Scenes/MenuTemplates.h"
#include "UI/Menu/MenuUIManager.h"
#include "engine/Core/SceneManager.h"
#include "engine/Core/Time.h"
#include "engine/UI/Label.h"
#include "engine/UI/UIPath.h"
#include "game/UI/UITestEnvironment.h"

#include <string>

namespace Mirefold::Kavo2::Testing {

class MenuGameTest : public UIGameTest {
protected:
    MenuGameTest() {
        Scenes::MenuTemplates::Instantiate(Engine::SceneManager::GetActiveScene());
        Frames(1);
    }

    /// Runs frames until `seconds` of real (unscaled) time have passed.
    void Seconds(float seconds) {
        const float end = Engine::Time::GetUnscaledTime() + seconds;
        while (Engine::Time::GetUnscaledTime() < end) Frames(1);
    }

    UI::Menu::MenuUIManager& Menu() { return *UI::Menu::MenuUIManager::instance; }
    Meta::Savables::EconomyData& Economy() {
        return *Meta::SaveLoadManager::GetSavable<Meta::Savables::EconomyData>();
    }
    Meta::Savables::StageData& Stages() {
        return *Meta::SaveLoadManager::GetSavable<Meta::Savables::StageData>();
    }
    void CompleteFirstLesson() {
        Meta::SaveLoadManager::GetSavable<Meta::Savables::TutorialData>()->CompleteTutorial(
            Enums::TutorialType::Initial);
    }
    /// The menu fades in, as the application's states announce it, and the screen transition
    /// that comes with it (1 s) has ended.
    void FadeIn() {
        ObserverSystem::ObserverService::instance->Notify(
            ObserverSystem::ObserverEvent::OnMetaStateBegin::FadingInToMainMenu);
        Seconds(1.05f);
    }
    void Notify(const std::string& event) {
        ObserverSystem::ObserverService::instance->Notify(event);
        Frames(1);
    }

    Engine::UI::RectTransform* Find(const std::string& path) {
        auto found = Engine::UI::FindElement(Ui(), path);
        EXPECT_NE(found.element, nullptr) << found.error;
        return found.element;
    }
    bool Shown(const std::string& path) {
        Engine::UI::RectTransform* element = Find(path);
        return element && element->GetSceneObject()->IsActiveInHierarchy();
    }
    std::string Text(const std::string& path) {
        Engine::UI::RectTransform* element = Find(path);
        auto* label = element ? element->GetSceneObject()->GetComponent<Engine::UI::Label>() : nullptr;
        return label ? label->GetText() : "<no label>";
    }
    /// A tap on the element at `path`, pressed and released over two frames, then a settling frame.
    void Click(const std::string& path) {
        Frames(1);
        Ui().Refresh();
        const std::string error = Engine::UI::ClickByPath(path);
        EXPECT_EQ(error, "") << path;
        Frames(3);
    }

    static constexpr const char* MenuScene = "MainMenu/Menu/Scene";
    static constexpr const char* Bar = "PopupCanvas/TopBar";
};

}  // namespace Mirefold::Kavo2::Testing
