#pragma once

#include "engine/Core/Color.h"
#include "engine/UI/Graphic.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Mirefold::Kavo2::UI {

/// The named values a transition picture is drawn from, like a material's shader parameters: an
/// image may share one with others or own a copy. "_Transition" is how much of the scene shows, from
/// 0 (covered) to 1 (clear).
class TransitionMaterial {
public:
    static constexpr std::string_view TransitionParameter = "_Transition";

    /// The value of `name`; `fallback` when it was never set.
    float GetFloat(std::string_view name, float fallback = 0) const;
    void SetFloat(std::string_view name, float value);

private:
    std::map<std::string, float, std::less<>> _floats;
};

/// The full-screen scene transition: a sweep of diamonds that grow from the bottom-left corner
/// until they cover the screen (ink, with a gold edge where they grow), and shrink back towards it to
/// reveal the next scene. Drawn from its material's "_Transition": at 1 nothing is drawn, at 0 the
/// screen is covered. While anything is drawn it also takes every press, so nothing behind it is
/// tapped mid-way.
class ScreenTransition final : public Engine::UI::Graphic {
public:
    ScreenTransition();

    /// The material it draws from (shared; never null).
    const std::shared_ptr<TransitionMaterial>& GetMaterial() const { return _material; }
    /// Draws from `material` from now on (null keeps the current one).
    void SetMaterial(std::shared_ptr<TransitionMaterial> material);
    /// The material's "_Transition", clamped to [0, 1].
    float GetTransition() const;

    /// Cells across the screen's height.
    static constexpr int Rows = 7;
    /// How far behind the sweep's front the last cell follows, in sweeps.
    static constexpr float Spread = 1.2f;
    /// The share of a cell the growing diamonds' edge is ahead of them.
    static constexpr float EdgeLead = 0.14f;

    /// How far the diamond of a cell at `sweep` (0 at the bottom-left corner, 1 at the top-right)
    /// has grown, 0 to 1 (1 covers its cell), at `transition`.
    static float CellProgress(float transition, float sweep);

    Engine::Color edgeColor = Engine::Color::FromBytes(255, 196, 64);

    void Build(Engine::UI::DrawContext& context, Engine::UI::RectTransform& rect) override;

private:
    std::shared_ptr<TransitionMaterial> _material;
};

}  // namespace Mirefold::Kavo2::UI
