/*
 * Builds tweens for interface components from a getter and a setter lambda handed to the current
 * TweenSystem. Tie then marks the new tween with the component's address as its target and links
 * it to the component's handle. Kill finds tweens by that same address, so the two must form it
 * alike. The lambdas hold raw pointers and keep nothing alive, which is why the link matters.
 */
#include "engine/UI/UITween.h"

#include "engine/Scene/TweenSystem.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/OpacityGroup.h"

namespace Mirefold::Engine::UI {
namespace {

// T must derive from Component. The chained calls hand the tween back, so a caller can go on
// chaining.
template <class T>
Tween Tie(Tween tween, T& target) {
    // The cast to Component comes before the one to void because a base subobject may sit at
    // another address than the whole object, and Kill has only a Component to compare with.
    return tween.SetTarget(static_cast<const void*>(static_cast<const Component*>(&target)))
        .SetLink(target.GetHandle());
}

}  // namespace

Tween UITween::FadeTo(OpacityGroup& group, float alpha, float duration) {
    // The lambdas run after this call has returned, so they capture a pointer by value.
    OpacityGroup* g = &group;
    return Tie(TweenSystem::Current().ToFloat([g] { return g->GetAlpha(); }, [g](float a) { g->SetAlpha(a); },
                                              alpha, duration),
               group);
}

Tween UITween::FadeTo(Graphic& graphic, float alpha, float duration) {
    Graphic* g = &graphic;
    return Tie(TweenSystem::Current().ToFloat([g] { return g->GetAlpha(); }, [g](float a) { g->SetAlpha(a); },
                                              alpha, duration),
               graphic);
}

Tween UITween::ColorTo(Graphic& graphic, Color color, float duration) {
    Graphic* g = &graphic;
    return Tie(TweenSystem::Current().ToColor([g] { return g->GetColor(); }, [g](Color c) { g->SetColor(c); },
                                              color, duration),
               graphic);
}

Tween UITween::MoveTo(RectTransform& rect, Vector2 anchoredPosition, float duration) {
    RectTransform* r = &rect;
    // Both coordinates are written at each step, so a MoveXTo or MoveYTo on the same element would
    // compete with this tween.
    return Tie(TweenSystem::Current().ToVector2([r] { return r->GetAnchoredPosition(); },
                                                [r](Vector2 p) { r->SetAnchoredPosition(p); },
                                                anchoredPosition, duration),
               rect);
}

Tween UITween::MoveXTo(RectTransform& rect, float x, float duration) {
    RectTransform* r = &rect;
    return Tie(TweenSystem::Current().ToFloat([r] { return r->GetAnchoredPosition().x; },
                                              [r](float v) {
                                                  // The other coordinate is read afresh at each step,
                                                  // so MoveXTo and MoveYTo can run together: with x at
                                                  // 30 and y moved from 20 to 25 meanwhile, this
                                                  // writes {30, 25}.
                                                  r->SetAnchoredPosition({v, r->GetAnchoredPosition().y});
                                              },
                                              x, duration),
               rect);
}

Tween UITween::MoveYTo(RectTransform& rect, float y, float duration) {
    RectTransform* r = &rect;
    return Tie(TweenSystem::Current().ToFloat([r] { return r->GetAnchoredPosition().y; },
                                              [r](float v) {
                                                  r->SetAnchoredPosition({r->GetAnchoredPosition().x, v});
                                              },
                                              y, duration),
               rect);
}

Tween UITween::SizeTo(RectTransform& rect, Vector2 sizeDelta, float duration) {
    RectTransform* r = &rect;
    return Tie(TweenSystem::Current().ToVector2([r] { return r->GetSizeDelta(); },
                                                [r](Vector2 s) { r->SetSizeDelta(s); }, sizeDelta, duration),
               rect);
}

Tween UITween::WidthTo(RectTransform& rect, float width, float duration) {
    RectTransform* r = &rect;
    return Tie(TweenSystem::Current().ToFloat([r] { return r->GetSizeDelta().x; },
                                              [r](float w) {
                                                  // The height comes from the current size delta, not
                                                  // from the tween's start, so changes made to it
                                                  // meanwhile survive.
                                                  r->SetSizeDelta({w, r->GetSizeDelta().y});
                                              },
                                              width, duration),
               rect);
}

Tween UITween::FillTo(Image& image, float amount, float duration) {
    Image* i = &image;
    return Tie(TweenSystem::Current().ToFloat([i] { return i->GetFillAmount(); },
                                              [i](float v) { i->SetFillAmount(v); }, amount, duration),
               image);
}

int UITween::Kill(const Component& target, bool complete) {
    return TweenSystem::Current().KillTarget(static_cast<const void*>(&target), complete);
}

}  // namespace Mirefold::Engine::UI
