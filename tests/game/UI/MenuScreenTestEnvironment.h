#pragma once

// The interface's services (`UIGameTest`) with an advert network the test controls, and the menu
// screens opened from their templates as the menu opens them.

#include "Meta/Ads/AdManager.h"
#include "Meta/MetaManager.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/Savables/ItemData.h"
#include "Meta/SaveLoadManager.h"
#include "Scenes/MenuScreenTemplates.h"
#include "UI/Buttons/CustomButton.h"
#include "Utility/Language.h"
#include "engine/Core/SceneObject.h"
#include "engine/UI/Label.h"
#include "engine/UI/UIPath.h"
#include "game/Meta/FakeAdNetwork.h"
#include "game/UI/UITestEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace Mirefold::Kavo2::Testing {

/// Set up before the services wake, so that theirs is the fake network.
struct FakeNetworkFirst {
    FakeNetworkFirst() { Meta::AdManager::UseNetwork(&network); }
    ~FakeNetworkFirst() { Meta::AdManager::UseNetwork(nullptr); }
    FakeAdNetwork network;
};

class MenuScreenTest : protected FakeNetworkFirst, public UIGameTest {
protected:
    ~MenuScreenTest() override {
        // The services go before the network they borrow.
        boot.reset();
    }

    template <class T>
    T& OpenScreen(std::string_view templatePath) {
        auto* popup = dynamic_cast<T*>(Scenes::MenuScreenTemplates::Open(templatePath));
        EXPECT_NE(popup, nullptr) << templatePath;
        Frames(30);
        return *popup;
    }

    /// Clicks the button at `path` as a tap would (failing the test when it cannot be tapped).
    void Tap(const std::string& path) {
        const std::string error = Engine::UI::ClickByPath(path);
        ASSERT_EQ(error, "") << path;
        Frames(2);
    }

    static std::string TextAt(const std::string& path) {
        const auto found = Engine::UI::FindElement(Engine::UI::UISystem::Get(), path);
        if (!found.element) return "<" + found.error + ">";
        auto* label = found.element->GetGraphicOf<Engine::UI::Label>();
        return label ? std::string(label->GetText()) : "<no label>";
    }

    static bool IsShown(const Engine::SceneObject* object) { return object && object->IsActiveInHierarchy(); }

    Meta::Savables::EconomyData& Economy() {
        return *Meta::SaveLoadManager::GetSavable<Meta::Savables::EconomyData>();
    }
    Meta::Savables::ItemData& ItemRecord() {
        return *Meta::SaveLoadManager::GetSavable<Meta::Savables::ItemData>();
    }
    void Gain(std::string_view id, double amount) { Economy().Gain(id, amount, false); }

    static std::string Power() {
        return Utilities::Language::FormatNumber(Meta::MetaManager::GetTotalPower(), 2);
    }
};

}  // namespace Mirefold::Kavo2::Testing
