/*
 * Plays a self-closing banner for a change in power. `InitializeAndOpen` fills the texts, then
 * starts a fade and a sequence that pops the body, holds it and calls `Close`; a tap jumps
 * straight to `Close`. `_sequence` and `_cgTween` are killed before new ones start, so a second
 * change can restart a banner still on screen.
 */
#include "UI/Menu/PowerChangeNotification.h"

#include "Utility/Language.h"
#include "engine/Core/SceneObject.h"
#include "engine/Scene/TweenSystem.h"
#include "engine/Scene/TweenTransform.h"
#include "engine/UI/Label.h"
#include "engine/UI/OpacityGroup.h"
#include "engine/UI/UITween.h"

#include <algorithm>
#include <cmath>

namespace Mirefold::Kavo2::UI::Popups {

using Engine::UI::UITween;
using Utilities::Language;

void PowerChangeNotification::InitializeAndOpen(double previousPower, double currentPower) {
    if (previousPower == 0 || std::abs(currentPower - previousPower) <= 0.001) return;
    // 200 to 300 gives 50; 10000 to 10001 gives 0.01, raised to 0.1 so that a real change doesn't
    // read as nothing. The sign is dropped because the caption carries it.
    const double percent =
        std::max(MinimumPercent, std::abs((currentPower - previousPower) / previousPower * 100));
    const bool increase = currentPower > previousPower;
    GetSceneObject()->SetActive(true);
    if (increaseGo) increaseGo->SetActive(increase);
    if (decreaseGo) decreaseGo->SetActive(!increase);
    if (changeTmp) {
        changeTmp->SetText(
            Language::Format(Language::GetString(increase ? "UI/+AmountPercent" : "UI/-AmountPercent"),
                             Language::FormatNumber(percent, 2)));
        changeTmp->SetColor(increase ? Engine::Color(0, 1, 0) : Engine::Color(1, 0, 0));
    }
    if (content) content->GetSceneObject()->SetActive(false);
    // A fade-out still running would deactivate the object when it completes, in the middle of the
    // new banner.
    _cgTween.Kill();
    _sequence.Kill();
    const Engine::Handle<PowerChangeNotification> self(this);
    if (cg) _cgTween = UITween::FadeTo(*cg, 1, FadeDuration).SetUpdate(true);
    Engine::Sequence sequence = Engine::TweenSystem::Current().CreateSequence();
    sequence.SetUpdate(true).SetLink(self);
    sequence.AppendCallback([self] {
        PowerChangeNotification* banner = self.Get();
        if (!banner || !banner->content) return;
        banner->content->GetSceneObject()->SetActive(true);
        banner->content->GetSceneObject()->GetTransform().SetLocalScale({PopScale, PopScale, 1});
    });
    if (content)
        sequence.Append(
            Engine::TweenTransform::ScaleTo(content->GetSceneObject()->GetTransform(), 1.0f, PopDuration));
    sequence.AppendInterval(HoldDuration);
    sequence.AppendCallback([self] {
        if (PowerChangeNotification* banner = self.Get()) banner->Close();
    });
    _sequence = sequence;
}

// The tap may come while the body is still hidden or oversized, so it is put in its final pose
// before fading.
void PowerChangeNotification::OnClick() {
    _sequence.Kill();
    if (content) {
        content->GetSceneObject()->SetActive(true);
        content->GetSceneObject()->GetTransform().SetLocalScale({1, 1, 1});
    }
    Close();
}

void PowerChangeNotification::Close() {
    _sequence.Kill();
    _cgTween.Kill();
    const Engine::Handle<PowerChangeNotification> self(this);
    if (!cg) {
        GetSceneObject()->SetActive(false);
        return;
    }
    // The object stays active until the fade completes, so `IsShowing` is still true meanwhile.
    _cgTween = UITween::FadeTo(*cg, 0, FadeDuration).SetUpdate(true).OnComplete([self] {
        if (PowerChangeNotification* banner = self.Get()) banner->GetSceneObject()->SetActive(false);
    });
}

bool PowerChangeNotification::IsShowing() const {
    return GetSceneObject()->IsActiveSelf();
}

void PowerChangeNotification::OnDestroy() {
    _sequence.Kill();
    _cgTween.Kill();
}

}  // namespace Mirefold::Kavo2::UI::Popups
