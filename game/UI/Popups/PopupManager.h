#pragma once

#include "Extensions/Singleton.h"
#include "engine/Core/Handle.h"

#include <vector>

namespace Mirefold::Kavo2::UI::Popups {

class CustomPopup;

/// The list of open popups, in the order they opened (the last is the front-most), for the whole
/// application: it survives the switch between the menu and a run. Listens to "UI_OnPopupOpen"
/// while active; every change of the list is announced with "UI_OnOpenPopupCountChanged" (and
/// "UI_OnFullscreenPopupOpen" / "UI_OnFullscreenPopupClose" for full-screen popups). While a popup
/// is open, Escape and the gamepad's B go to the front-most one (`CustomPopup::Back`).
class PopupManager final : public Extensions::Singleton<PopupManager> {
public:
    /// "UI_OnPopupOpen": lists `popup` and announces it.
    void OnPopupOpen(CustomPopup* popup);
    /// Closes the front-most popup; nothing when none is open (the top bar's back button).
    void ClosePopup();
    /// Takes `popup` off the list, announces it and plays its close animation. Nothing when it is
    /// not listed.
    void ClosePopup(CustomPopup* popup);
    /// `ClosePopup(popup)` when the list contains it; nothing otherwise.
    void TryClosePopup(CustomPopup* popup);
    /// Closes the front-most popup until none is left (the top bar's home button).
    void CloseAllPopups();

    /// Whether an open popup is a `T` (or derives from it).
    template <class T>
    bool ContainsPopup() const {
        for (const auto& popup : _popups)
            if (dynamic_cast<const T*>(popup.Get())) return true;
        return false;
    }
    /// How many popups are open.
    int GetOpenPopupCount() const;
    /// The front-most open popup, or null.
    CustomPopup* GetFrontPopup() const;
    /// Whether `popup` is listed.
    bool Contains(const CustomPopup* popup) const;

    /// Takes a popup that is being deleted off the list (announced like a close, without its
    /// animation).
    void Forget(CustomPopup* popup);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// Removes `popup` and announces the new count (and the full-screen close); false when it was
    /// not listed.
    bool Remove(CustomPopup* popup);
    bool OnBack();

    std::vector<Engine::Handle<CustomPopup>> _popups;
    int _backHandler = 0;
};

}  // namespace Mirefold::Kavo2::UI::Popups
