#include "Gameplay/Managers/InputManager.h"

#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "engine/Scene/Input.h"
#include "engine/Scene/RenderSystem.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/UISystem.h"

namespace Mirefold::Kavo2::Gameplay {

using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;

void InputManager::ToggleInputBlock(bool block) {
    if (block) {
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
        return GetSide(Input::GetPointerPosition().x,
                       static_cast<float>(Engine::RenderSystem::Get().GetScreenWidth()));
    }
    if (Input::GetKeyDown(Engine::Key::Left) || Input::GetKeyDown(Engine::Key::A) ||
        Input::GetGamepadButtonDown(Engine::GamepadButton::LeftShoulder)) {
        return -1;
    }
    if (Input::GetKeyDown(Engine::Key::Right) || Input::GetKeyDown(Engine::Key::D) ||
        Input::GetGamepadButtonDown(Engine::GamepadButton::RightShoulder)) {
        return 1;
    }
    return 0;
}

}  // namespace Mirefold::Kavo2::Gameplay
