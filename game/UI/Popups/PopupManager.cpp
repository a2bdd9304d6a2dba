/*
 * Tracks the open popups as an ordered vector of handles and routes back presses to the last live
 * one. A popup enters through the open event and leaves through `Remove`, which both closing and
 * `Forget` share, so the list changes and its announcements stay in one place. Handles do not keep
 * popups alive, so lookups skip expired entries and the next removal sweeps them out.
 */
#include "UI/Popups/PopupManager.h"

#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "UI/Popups/CustomPopup.h"
#include "engine/UI/UISystem.h"

#include <algorithm>

namespace Mirefold::Kavo2::UI::Popups {

using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;

void PopupManager::OnEnable() {
    GetSubscriptions() += ObserverService::instance->Subscribe<&PopupManager::OnPopupOpen>(
        ObserverEvent::UI::OnPopupOpen, this);
    _backHandler = Engine::UI::UISystem::Get().AddBackHandler([this] { return OnBack(); });
}

void PopupManager::OnDisable() {
    // `Find` is tested for null because the UI system may be gone before this manager is disabled.
    if (Engine::UI::UISystem* system = Engine::UI::UISystem::Find()) system->RemoveBackHandler(_backHandler);
    _backHandler = 0;
}

void PopupManager::OnPopupOpen(CustomPopup* popup) {
    // A popup that is already listed keeps its place: a repeated event neither moves it to the
    // front nor announces it twice.
    if (!popup || Contains(popup)) return;
    _popups.emplace_back(popup);
    auto& bus = *ObserverService::instance;
    bus.Notify(ObserverEvent::UI::OnOpenPopupCountChanged, GetOpenPopupCount());
    if (popup->isFullScreen) bus.Notify(ObserverEvent::UI::OnFullscreenPopupOpen);
}

void PopupManager::ClosePopup() {
    if (CustomPopup* front = GetFrontPopup()) ClosePopup(front);
}

void PopupManager::ClosePopup(CustomPopup* popup) {
    // The entry goes before the animation starts, so the count drops at once and a second call for
    // the same popup stops here. `CloseAllPopups` also relies on this: each pass shortens the list
    // even when the popup is no longer open, so its loop ends.
    if (!Remove(popup)) return;
    if (!popup->IsOpen) return;
    popup->PlayClose();
}

void PopupManager::TryClosePopup(CustomPopup* popup) {
    if (_popups.empty() || !Contains(popup)) return;
    ClosePopup(popup);
}

void PopupManager::CloseAllPopups() {
    while (CustomPopup* front = GetFrontPopup()) ClosePopup(front);
}

int PopupManager::GetOpenPopupCount() const {
    return static_cast<int>(std::count_if(_popups.begin(), _popups.end(),
                                          [](const auto& popup) { return popup.Get() != nullptr; }));
}

CustomPopup* PopupManager::GetFrontPopup() const {
    for (auto it = _popups.rbegin(); it != _popups.rend(); ++it)
        if (CustomPopup* popup = it->Get()) return popup;
    return nullptr;
}

bool PopupManager::Contains(const CustomPopup* popup) const {
    return popup && std::any_of(_popups.begin(), _popups.end(),
                                [popup](const auto& listed) { return listed.Get() == popup; });
}

void PopupManager::Forget(CustomPopup* popup) {
    Remove(popup);
}

bool PopupManager::Remove(CustomPopup* popup) {
    if (!popup) return false;
    bool listed = false;
    // Handles of popups deleted meanwhile go too, so the count is what is on screen.
    std::erase_if(_popups, [popup, &listed](const auto& entry) {
        const CustomPopup* target = entry.Get();
        // `popup` is not null here, so an expired handle cannot pass for a match. With A, an
        // expired entry and B listed, removing A leaves only B and announces a count of 1.
        listed |= target == popup;
        return target == popup || target == nullptr;
    });
    if (!listed) return false;
    // The bus may be gone already when the application's objects are deleted.
    if (auto* bus = ObserverService::instance.Get()) {
        bus->Notify(ObserverEvent::UI::OnOpenPopupCountChanged, GetOpenPopupCount());
        if (popup->isFullScreen) bus->Notify(ObserverEvent::UI::OnFullscreenPopupClose);
    }
    return true;
}

// The result tells whether a popup took the press; with none open it is false.
bool PopupManager::OnBack() {
    CustomPopup* front = GetFrontPopup();
    if (!front) return false;
    front->Back();
    return true;
}

}  // namespace Mirefold::Kavo2::UI::Popups
