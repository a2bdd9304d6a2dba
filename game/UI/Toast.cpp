/*
 * Restarts the banner's rise and fade for every message, whatever state the last one left.
 */
#include "UI/Toast.h"

#include "engine/Core/SceneObject.h"
#include "engine/Scene/TweenSystem.h"
#include "engine/UI/Label.h"
#include "engine/UI/OpacityGroup.h"
#include "engine/UI/UITween.h"

namespace Mirefold::Kavo2::UI {

using Engine::UI::UITween;

void Toast::Show(const std::string& text) {
    if (tmp) tmp->SetText(text);
    if (cg) cg->SetAlpha(1);
    if (rt) rt->SetAnchoredPosition({0, 0});
    if (go) go->SetActive(true);
    // The old sequence would otherwise keep moving and fading the banner against the new one.
    _sequence.Kill();
    Engine::Sequence sequence = Engine::TweenSystem::Current().CreateSequence();
    sequence.SetUpdate(true).SetLink(Engine::Handle<Toast>(this));
    if (rt) sequence.Insert(0, UITween::MoveYTo(*rt, Rise, Duration));
    // From 0.7 s for 0.3 s, ending together with the rise at 1 s.
    if (cg) sequence.Insert(FadeStart, UITween::FadeTo(*cg, 0, FadeDuration));
    _sequence = sequence;
}

}  // namespace Mirefold::Kavo2::UI
