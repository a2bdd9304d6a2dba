#pragma once

#include "UI/Buttons/CustomButton.h"
#include "UI/Popups/CustomPopup.h"
#include "engine/Core/Handle.h"

#include <string>

namespace Mirefold::Kavo2::UI::Buttons {

/// A button that opens a popup after its click: with `instantiate`, a new copy built from the
/// popup's template (`popupTemplate`) under the popup layer (`popupParent`, else the popup canvas's
/// layer of `UIManager`); otherwise the popup `popupToOpen` itself.
class PopupButton : public CustomButton {
public:
    // Scene data.
    bool instantiate = true;
    /// The popup opened as it is (`instantiate` false).
    Engine::Handle<Popups::CustomPopup> popupToOpen;
    /// The template path of the popup a copy is made of (`instantiate` true).
    std::string popupTemplate;
    /// Where copies go; the popup canvas's layer when unset.
    Engine::Handle<Engine::SceneObject> popupParent;

    void InvokeOnClick() override;
    /// The copy opened by the last click (absent once it is released).
    Popups::CustomPopup* GetLastOpened() const { return _lastOpened.Get(); }

private:
    Engine::Handle<Popups::CustomPopup> _lastOpened;
};

}  // namespace Mirefold::Kavo2::UI::Buttons
