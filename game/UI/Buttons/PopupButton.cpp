/*
 * Runs the ordinary click first, then opens either the existing popup or a fresh copy, which it
 * remembers in `_lastOpened`. A missing popup or an empty template path ends the click quietly; a
 * template that yields no popup is logged.
 */
#include "UI/Buttons/PopupButton.h"

#include "UI/Popups/CustomPopup.h"
#include "UI/UIManager.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Templates.h"

namespace Mirefold::Kavo2::UI::Buttons {

void PopupButton::InvokeOnClick() {
    CustomButton::InvokeOnClick();
    if (!instantiate) {
        if (Popups::CustomPopup* popup = popupToOpen.Get()) popup->Open();
        return;
    }
    if (popupTemplate.empty()) return;
    Engine::SceneObject* parent = popupParent.Get();
    if (!parent) {
        const UIManager* manager = UIManager::instance.Get();
        if (manager && manager->popupLayer) parent = manager->popupLayer->GetSceneObject();
    }
    const Engine::Handle<Popups::CustomPopup> copy =
        Engine::Templates::InstantiateAs<Popups::CustomPopup>(popupTemplate, parent);
    if (!copy) {
        Engine::Log::Error("The popup template \"" + popupTemplate + "\" made no popup");
        return;
    }
    // Stored before `Open()`, so code that runs during the opening can already reach the copy
    // through `GetLastOpened()`.
    _lastOpened = copy;
    copy->Open();
}

}  // namespace Mirefold::Kavo2::UI::Buttons
