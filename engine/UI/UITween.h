#pragma once

#include "engine/Core/Color.h"
#include "engine/Core/Vector.h"
#include "engine/Tween/Tween.h"

namespace Mirefold::Engine {
class Component;
}

namespace Mirefold::Engine::UI {

class Graphic;
class Image;
class OpacityGroup;
class RectTransform;

/// One-line tweens of interface elements on the current context's tween manager, each marked with
/// the component as its target (`Kill` stops them) and tied to its object's life. Start values
/// are read when a tween's delay ends; chain `.SetUpdate(true)` for unscaled time (popups, toasts),
/// `.SetEase`, `.SetDelay` and the rest as for any tween. Scale and rotation are the object's
/// transform: use `TweenTransform::ScaleTo`, `ShakePosition` (the transform's local offset) and so on.
class UITween {
public:
    /// An opacity group's alpha, or a graphic's.
    static Tween FadeTo(OpacityGroup& group, float alpha, float duration);
    static Tween FadeTo(Graphic& graphic, float alpha, float duration);
    static Tween ColorTo(Graphic& graphic, Color color, float duration);
    /// The anchored position (canvas units).
    static Tween MoveTo(RectTransform& rect, Vector2 anchoredPosition, float duration);
    static Tween MoveXTo(RectTransform& rect, float x, float duration);
    static Tween MoveYTo(RectTransform& rect, float y, float duration);
    /// The size delta (the size, for point anchors).
    static Tween SizeTo(RectTransform& rect, Vector2 sizeDelta, float duration);
    static Tween WidthTo(RectTransform& rect, float width, float duration);
    /// An image's fill amount.
    static Tween FillTo(Image& image, float amount, float duration);
    /// Kills every tween whose target is `target`; returns how many.
    static int Kill(const Component& target, bool complete = false);
};

}  // namespace Mirefold::Engine::UI
