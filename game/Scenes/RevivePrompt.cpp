/*
 * Keeps the revive offer's text current while the hero waits, and turns a key, button or tap into
 * the answer. Update sends that answer as the revive event, which this component also listens to:
 * OnRevive is what ends the waiting, whoever answered and whichever way.
 */
#include "Scenes/RevivePrompt.h"

#include "Gameplay/Managers/GameManager.h"
#include "Meta/Economy/EconomyID.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "Utility/Language.h"
#include "engine/Scene/Input.h"
#include "engine/Scene/RenderSystem.h"

namespace Mirefold::Kavo2::Scenes {

using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;

void RevivePrompt::OnEnable() {
    auto& bus = *ObserverService::instance;
    auto& subscriptions = GetSubscriptions();
    subscriptions +=
        bus.Subscribe<&RevivePrompt::OnRevivePopup>(ObserverEvent::Gameplay::OnRevivePopup, this);
    subscriptions += bus.Subscribe<&RevivePrompt::OnRevive>(ObserverEvent::Gameplay::OnRevive, this);
}

void RevivePrompt::OnRevivePopup() {
    _waiting = true;
}

void RevivePrompt::OnRevive(bool) {
    _waiting = false;
    _text.clear();
}

void RevivePrompt::Update() {
    if (!_waiting) return;
    using Engine::Input;
    const double cost = Gameplay::GameManager::instance->GetReviveGemCost();
    auto* economy = Meta::SaveLoadManager::GetSavable<Meta::Savables::EconomyData>();
    const std::string_view gem = Meta::EconomyID::Currency::Gem;
    // False without economy data, which also keeps the spending below from using a null pointer.
    const bool affordable = economy && economy->GetBalance(gem) >= cost;
    _text = affordable ? "Revive for " + Utilities::Language::FormatNumber(cost, 0) +
                             " gems?  Y: revive   N: give in"
                       : "Not enough gems to revive.  N: give in";

    bool yes = Input::GetKeyDown(Engine::Key::Y) || Input::GetGamepadButtonDown(Engine::GamepadButton::A);
    bool no = Input::GetKeyDown(Engine::Key::N) || Input::GetGamepadButtonDown(Engine::GamepadButton::B);
    if (Input::WasPrimaryPressedThisFrame()) {
        // The exact middle counts as no: on a screen 1920 wide, x = 960 declines and 961 accepts.
        const float half = static_cast<float>(Engine::RenderSystem::Get().GetScreenWidth()) * 0.5f;
        (Input::GetPointerPosition().x > half ? yes : no) = true;
    }
    // TrySpend stands last, so gems are asked for only after an affordable yes. If yes and no
    // arrive together, a paid yes wins; when it cannot be paid, the no still declines.
    if (yes && affordable && economy->TrySpend(gem, cost, false)) {
        ObserverService::instance->Notify(ObserverEvent::Gameplay::OnRevive, true);
    } else if (no) {
        ObserverService::instance->Notify(ObserverEvent::Gameplay::OnRevive, false);
    }
}

}  // namespace Mirefold::Kavo2::Scenes
