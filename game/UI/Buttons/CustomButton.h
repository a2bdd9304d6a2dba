#pragma once

#include "engine/Core/Color.h"
#include "engine/Core/Vector.h"
#include "engine/Render/Sprite.h"
#include "engine/Tween/Tween.h"
#include "engine/UI/PointerEvents.h"
#include "engine/UI/RectTransform.h"

#include <functional>
#include <vector>

namespace Mirefold::Engine {
class SceneObject;
}
namespace Mirefold::Engine::UI {
class Image;
class Label;
}  // namespace Mirefold::Engine::UI

namespace Mirefold::Kavo2::UI::Buttons {

/// Every tappable control of the game's screens: it shrinks while pressed and springs back when
/// released (0.2 s each, on unscaled time), clicks on the release with the "ButtonPress" sound,
/// and can report presses that begin anywhere else on the screen (`onClickOut`). A press that
/// turns into a drag (a scrolling list) never clicks. While the interface's input block is raised
/// it neither shrinks nor clicks, unless it ignores the block.
///
/// The disabled look (a picture, a tint, a second label) is a look only: a disabled button still
/// clicks, and each screen's handler checks its own condition and tells the player why not.
/// Enter or the gamepad's A on the focused button press and release it like a tap.
class CustomButton : public Engine::UI::UIComponent, public Engine::UI::IPointerHandler {
public:
    using Callback = std::function<void()>;

    // Scene data.
    /// Run on every click, in order.
    std::vector<Callback> onClick;
    /// Watch for presses that begin anywhere else on the screen.
    bool hasClickOutEvent = false;
    /// Run on such a press, and when a drag that began on the button is released.
    std::vector<Callback> onClickOut;
    bool playSound = true;
    /// React even while the interface's input block is raised.
    bool ignoreInputBlock = false;
    bool hasScaleAnimation = true;
    /// The pressed scale relative to the resting scale.
    float targetScaleMultiplier = 0.9f;
    Engine::UI::Image* mainImage = nullptr;
    /// What shrinks (the button's own object when unset at wake-up).
    Engine::SceneObject* scaleGo = nullptr;
    /// The disabled look's tint; all zero = no tint.
    Engine::Color disabledColor = Engine::Color::Clear();
    Engine::Sprite disabledSprite;
    bool changeTextOnDisable = false;
    Engine::UI::Label* text = nullptr;
    Engine::UI::Label* disabledText = nullptr;

    static constexpr float ScaleDuration = 0.2f;

    /// "Sound_OnPlaySound" with "ButtonPress" when `playSound`, then every `onClick` callback.
    virtual void InvokeOnClick();
    /// Ends a press without a click (scales back).
    void Cancel();
    /// A swipe took the press: `Cancel()`.
    void SwipeStarted(int type);
    /// The normal look, restoring exactly the picture and tint the disabled look replaced.
    void Enable();
    /// The disabled look.
    void Disable();
    /// `Disable()` or `Enable()`, unless the look is already the one asked for.
    void ToggleDisabled(bool disabled);
    bool IsDisabled() const { return _disabled; }
    /// Replaces every `onClick` callback by `callback`.
    void OverrideOnClick(Callback callback);
    /// A press is in progress.
    bool IsPointerDown() const { return _pointerDown; }
    /// The resting scale recorded at the first press (zero before it).
    Engine::Vector3 GetOriginalScale() const { return _originalScale; }

    void OnPointerDown(const Engine::UI::PointerEvent& event) override;
    void OnPointerUp(const Engine::UI::PointerEvent& event) override;
    /// The click happens on the release (`OnPointerUp`), wherever it is.
    void OnPointerClick(const Engine::UI::PointerEvent&) override {}
    bool IgnoresInputBlock() const override { return ignoreInputBlock; }

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ScaleTo(Engine::Vector3 scale);
    static void Run(const std::vector<Callback>& callbacks);

    bool _disabled = false;
    Engine::Color _mainColor = Engine::Color::White();
    Engine::Sprite _mainSprite;
    bool _pointerDown = false;
    Engine::Tween _scaleTween;
    bool _clickedThisFrame = false;
    Engine::Vector3 _originalScale{0, 0, 0};
};

}  // namespace Mirefold::Kavo2::UI::Buttons
