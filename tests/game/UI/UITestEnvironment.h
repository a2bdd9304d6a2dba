#pragma once

// The game's services without a street, for the interface's tests: the boot's loading scene (the
// bus, the save and its records, the adverts, the popup canvas with the UI and popup managers) on
// the shipped content and a throw-away save, a 1920 x 1080 screen, a fixed calendar day, and every
// notification of the bus recorded.

#include "App/Boot.h"
#include "Meta/ServerTime.h"
#include "ObserverSystem/ObserverService.h"
#include "UI/Popups/CustomPopup.h"
#include "UI/Popups/PopupManager.h"
#include "UI/UIManager.h"
#include "UI/UIStyle.h"
#include "Utility/DateTime.h"
#include "engine/Core/Engine.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Templates.h"
#include "engine/Core/TemporaryFolder.h"
#include "engine/Core/Time.h"
#include "engine/Scene/RenderSystem.h"
#include "engine/UI/UISystem.h"
#include "game/Gameplay/EventLog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

namespace Mirefold::Kavo2::Testing {

class UIGameTest : public ::testing::Test {
protected:
    UIGameTest() {
        Engine::Log::SetConsoleEnabled(false);
        Meta::ServerTime::SetClock([] {
            return Utilities::DateTime{std::chrono::local_days{std::chrono::year{2026} / 6 / 1}} +
                   std::chrono::hours{12};
        });
        Engine::RenderSystem::Get().SetScreenSize(1920, 1080);
        App::BootSettings settings;
        settings.contentFolder = KAVO2_SOURCE_CONTENT_DIR;
        settings.dataFolder = data.GetPath();
        settings.seed = 5;
        settings.analytics = false;
        boot = std::make_unique<App::Boot>(settings);
        boot->StartScenes({});
        boot->LoadSave();
        ObserverSystem::ObserverService::instance->SetTracer(events);
        engine.RunFrames(1);
    }
    ~UIGameTest() override {
        if (auto* bus = ObserverSystem::ObserverService::instance.Get()) bus->SetTracer(nullptr);
        boot.reset();
        Meta::ServerTime::SetClock({});
        Engine::Time::SetTimeScale(1.0f);
        Engine::Log::SetConsoleEnabled(true);
    }

    void Frames(int count) { engine.RunFrames(count); }
    void Seconds(float seconds) { engine.RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    UI::UIManager& Manager() { return *UI::UIManager::instance; }
    UI::Popups::PopupManager& Popups() { return *UI::Popups::PopupManager::instance; }
    Engine::UI::UISystem& Ui() { return Engine::UI::UISystem::Get(); }

    /// A popup in the game's look under the popup layer, closed, built from a template as screens
    /// are (`T` is the popup's class).
    template <class T = UI::Popups::CustomPopup>
    T& MakePopup(const std::string& name, bool fullScreen = false, bool destroyOnClose = false) {
        const std::string path = "Test/" + name;
        Engine::Templates::Register(path, [fullScreen, destroyOnClose, name](Engine::SceneObject& root) {
            root.AddComponent<Engine::UI::RectTransform>();
            T& popup = root.AddComponent<T>();
            popup.isFullScreen = fullScreen;
            popup.destroyOnClose = destroyOnClose;
            popup.closeOnAwake = true;
            UI::UIStyle::PopupLook look;
            look.title = name;
            UI::UIStyle::LayoutPopup(popup, look);
        });
        return *Engine::Templates::InstantiateAs<T>(path, Manager().popupLayer->GetSceneObject()).Get();
    }

    Engine::Engine engine{{.rethrowExceptions = true}};
    Engine::TemporaryFolder data{"kavo2-ui-test-"};
    std::unique_ptr<App::Boot> boot;
    std::shared_ptr<EventLog> events = std::make_shared<EventLog>();
};

}  // namespace Mirefold::Kavo2::Testing
