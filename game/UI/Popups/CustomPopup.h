#pragma once

#include "engine/Core/Handle.h"
#include "engine/Tween/Sequence.h"
#include "engine/Tween/Tween.h"
#include "engine/UI/RectTransform.h"

#include <functional>

namespace Mirefold::Engine {
class SceneObject;
}
namespace Mirefold::Engine::UI {
class Image;
class OpacityGroup;
}  // namespace Mirefold::Engine::UI

namespace Mirefold::Kavo2::UI::Popups {

class PopupManager;

/// Base of every screen but the run's head-up display: a panel that pops in when opened, is listed
/// by the popup manager while open (the last opened is the front-most), and shrinks out when
/// closed. Sits on the popup's root element; the content (`cg`) is what scales and fades, the
/// backdrop (`fader`) dims what lies behind. Opening and closing animate on unscaled time, so they
/// play while the game is paused or slowed. Escape and the gamepad's B close the front-most popup
/// (`onBack` says otherwise).
class CustomPopup : public Engine::UI::UIComponent {
public:
    // Scene data (the popup's layout sets them).
    /// Release the popup 0.1 s after its close animation has ended.
    bool destroyOnClose = true;
    /// Covers the whole screen: its opening and closing are announced so the menu can hide itself.
    bool isFullScreen = false;
    /// Hidden when it wakes.
    bool closeOnAwake = false;
    /// The content: its opacity and scale are animated.
    Engine::UI::OpacityGroup* cg = nullptr;
    /// Has a dimming backdrop (`fader`).
    bool fade = false;
    /// Moves to the front of its parent when it opens.
    bool setAsLastSibling = true;
    Engine::UI::Image* fader = nullptr;
    /// The backdrop's opacity while open.
    float fadeAmount = 0.98f;
    /// Shows the loading overlay while open.
    bool hasLoading = false;
    Engine::UI::OpacityGroup* loadingBg = nullptr;
    /// The spinner inside the loading overlay.
    Engine::SceneObject* loadingIcon = nullptr;
    /// What Escape and the gamepad's B do while this popup is in front: `Close()` when empty. A
    /// popup that must stay (a lesson, a decision) sets a function that does nothing.
    std::function<void()> onBack;

    /// Opens the popup: its sound, the front of its parent, "UI_OnPopupOpen" (the manager lists it),
    /// then the pop-in. Nothing happens when it is open already.
    virtual void Open();
    /// Asks the popup manager to close this popup (nothing when it is not listed).
    virtual void Close();
    /// Called once the close animation has ended (the popup is hidden by then).
    virtual void OnClosed() {}
    /// "Sound_OnPlaySound" with "PopupOpen".
    virtual void PlayOpenSound();

    /// Between `Open` and the start of its closing.
    bool GetIsOpen() const { return IsOpen; }
    /// Shows the loading overlay with its spinner turning (200° a second, clockwise).
    void OpenLoading();
    /// Fades the loading overlay out over 0.25 s (only with `hasLoading`).
    void StopLoading();

    /// What Escape or the gamepad's B does with this popup in front (see `onBack`).
    void Back();

    /// The running open or close animation (stale when none).
    Engine::Sequence OpenCloseSequence;
    /// The popup is open (between `Open` and the start of its closing).
    bool IsOpen = false;

    void Awake() override;
    void OnDestroy() override;

protected:
    Engine::Tween _loadingTween;
    Engine::Tween _loadingFadeTween;

private:
    friend class PopupManager;
    /// The shrink-out, from `PopupManager::ClosePopup`: hides the popup when done, releases it when
    /// `destroyOnClose`, then `OnClosed()`.
    void PlayClose();
};

}  // namespace Mirefold::Kavo2::UI::Popups
