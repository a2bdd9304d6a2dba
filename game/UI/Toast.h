#pragma once

#include "engine/Tween/Sequence.h"
#include "engine/UI/RectTransform.h"

#include <string>

namespace Mirefold::Engine {
class SceneObject;
}
namespace Mirefold::Engine::UI {
class Label;
class OpacityGroup;
}  // namespace Mirefold::Engine::UI

namespace Mirefold::Kavo2::UI {

/// The short message banner ("Not enough gems!"): it appears at its resting place, rises by 100
/// canvas units over a second and fades out over its last 0.3 s, on unscaled time. A new message
/// while one is showing starts again from the beginning with the new text. It lets the pointer
/// through, and stays in place, invisible, until the next message.
class Toast final : public Engine::UI::UIComponent {
public:
    // Scene data.
    Engine::UI::Label* tmp = nullptr;
    /// The banner's rectangle (moved) and object (shown).
    Engine::UI::RectTransform* rt = nullptr;
    Engine::SceneObject* go = nullptr;
    Engine::UI::OpacityGroup* cg = nullptr;

    static constexpr float Rise = 100.0f;
    static constexpr float Duration = 1.0f;
    static constexpr float FadeStart = 0.7f;
    static constexpr float FadeDuration = 0.3f;

    /// Shows `text` (already localised) from the start.
    void Show(const std::string& text);
    /// The message animation is playing.
    bool IsShowing() const { return _sequence.IsActive(); }

    void OnDestroy() override { _sequence.Kill(); }

private:
    Engine::Sequence _sequence;
};

}  // namespace Mirefold::Kavo2::UI
