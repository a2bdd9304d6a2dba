#pragma once

#include "engine/Tween/Sequence.h"
#include "engine/Tween/Tween.h"
#include "engine/UI/RectTransform.h"

namespace Mirefold::Engine {
class SceneObject;
}
namespace Mirefold::Engine::UI {
class Label;
class OpacityGroup;
}  // namespace Mirefold::Engine::UI

namespace Mirefold::Kavo2::UI::Popups {

/// The short banner that tells how much the hero's power changed ("+50%" in green, "-10%" in
/// red): it fades in, its body pops from 1.2 to 1, stays 0.75 s and fades out; a tap ends it.
class PowerChangeNotification final : public Engine::UI::UIComponent {
public:
    // Scene data.
    Engine::UI::OpacityGroup* cg = nullptr;
    Engine::UI::Label* changeTmp = nullptr;
    Engine::UI::RectTransform* content = nullptr;
    Engine::SceneObject* increaseGo = nullptr;
    Engine::SceneObject* decreaseGo = nullptr;

    static constexpr float FadeDuration = 0.15f;
    static constexpr float PopScale = 1.2f;
    static constexpr float PopDuration = 0.15f;
    static constexpr float HoldDuration = 0.75f;
    static constexpr double MinimumPercent = 0.1;

    /// Shows the change from `previousPower` to `currentPower`; nothing from 0 or for a change
    /// of 0.001 or less.
    void InitializeAndOpen(double previousPower, double currentPower);
    /// Ends the banner at once (a tap).
    void OnClick();
    void Close();
    bool IsShowing() const;

    void OnDestroy() override;

private:
    Engine::Sequence _sequence;
    Engine::Tween _cgTween;
};

}  // namespace Mirefold::Kavo2::UI::Popups
