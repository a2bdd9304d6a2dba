#pragma once

#include "engine/Core/Color.h"
#include "engine/Core/Component.h"
#include "engine/Scene/TweenSystem.h"

namespace Mirefold::Engine {

/// Colour and opacity tweens of any component with `Color GetColor() const` and
/// `SetColor(Color)` (sprite, line, text, quad renderers, figures), on the current context's tween
/// manager. Marked with the component as target and tied to its life.
class TweenColor {
public:
    template <class T>
    static Tween ColorTo(T& target, Color end, float duration) {
        T* t = &target;
        return TweenSystem::Current()
            .ToColor([t] { return t->GetColor(); }, [t](Color c) { t->SetColor(c); }, end, duration)
            .SetTarget(static_cast<const void*>(static_cast<const Component*>(t)))
            .SetLink(target.GetHandle());
    }
    /// Only the alpha, to `alpha` in [0, 1].
    template <class T>
    static Tween FadeTo(T& target, float alpha, float duration) {
        T* t = &target;
        return TweenSystem::Current()
            .ToFloat([t] { return t->GetColor().a; },
                     [t](float a) { t->SetColor(t->GetColor().WithAlpha(a)); }, alpha, duration)
            .SetTarget(static_cast<const void*>(static_cast<const Component*>(t)))
            .SetLink(target.GetHandle());
    }
    /// Kills every tween whose target is `target`; returns how many.
    static int Kill(const Component& target, bool complete = false) {
        return TweenSystem::Current().KillTarget(static_cast<const void*>(&target), complete);
    }
};

}  // namespace Mirefold::Engine
