/*
 * Polls pointer, keys and gamepad once per frame and publishes a strike side of -1 or +1 on the
 * observer bus. Update reports a lost gamepad first, then applies the gate of block count and run
 * state, and reads the strike last. Both gate values arrive through the subscriptions made in
 * OnEnable, so they are as fresh as the last notice.
 */
#include "Gameplay/Managers/InputManager.h"

#include "Meta/Savables/SettingsData.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "engine/Input/InputBindings.h"
#include "engine/Scene/Input.h"
#include "engine/Scene/InputSystem.h"
#include "engine/Scene/RenderSystem.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/UISystem.h"

namespace Mirefold::Kavo2::Gameplay {

using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;

void InputManager::ToggleInputBlock(bool block) {
    if (block) {
        // Holders nest: after two raises, one release leaves the count at 1 and input stays
        // blocked.
        ++_inputBlockCount;
    } else if (_inputBlockCount > 0) {
        --_inputBlockCount;
    }
}

void InputManager::OnEnable() {
    auto& bus = *ObserverService::instance;
    auto& subscriptions = GetSubscriptions();
    subscriptions +=
        bus.Subscribe<&InputManager::ToggleInputBlock>(ObserverEvent::ToggleGameplayInputBlock, this);
    subscriptions +=
        bus.Subscribe<&InputManager::ResetInputBlock>(ObserverEvent::ResetGameplayInputBlock, this);
    subscriptions +=
        bus.Subscribe<&InputManager::OnGameStateChanged>(ObserverEvent::Gameplay::OnGameStateChanged, this);
}

void InputManager::Update() {
    // Whatever blocks the strikes: a run must not go on while the player's controller is gone.
    if (_state == Enums::GameState::Started &&
        Engine::InputSystem::Get().GetState().WasActiveGamepadLostThisFrame())
        ObserverService::instance->Notify(ObserverEvent::OnGamepadLost);
    // The gate comes before the read, and the read looks at this frame alone, so a press made
    // while blocked is dropped.
    if (IsInputBlocked() || _state != Enums::GameState::Started) return;
    if (const int side = ReadStrikeSide(); side != 0)
        ObserverService::instance->Notify(ObserverEvent::Input, side);
}

int InputManager::ReadStrikeSide() {
    using Engine::Input;
    if (Input::WasPrimaryPressedThisFrame()) {
        // A press that a button, a tile or another control of the interface took is not a strike.
        if (const Engine::UI::UISystem* ui = Engine::UI::UISystem::Find();
            ui && ui->GetPressTargetThisFrame())
            return 0;
        // With a width of 1000, x = 500 gives -1 and x = 501 gives +1.
        return GetSide(Input::GetPointerPosition().x,
                       static_cast<float>(Engine::RenderSystem::Get().GetScreenWidth()));
    }
    const auto* settings = Meta::SaveLoadManager::GetSavable<Meta::Savables::SettingsData>();
    const Engine::InputBindings& bindings =
        settings ? settings->GetBindings() : Engine::InputBindings::Defaults();
    const Engine::InputState& state = Engine::InputSystem::Get().GetState();
    // Left is tested first, so both actions pressed in one frame give -1.
    if (bindings.IsPressed(state, Engine::InputAction::Left)) return -1;
    if (bindings.IsPressed(state, Engine::InputAction::Right)) return 1;
    return 0;
}

}  // namespace Mirefold::Kavo2::Gameplay
