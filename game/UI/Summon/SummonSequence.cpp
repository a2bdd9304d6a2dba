/*
 * Builds the summoning overlay's whole animation as one sequence in Play, with stages timed by the
 * constants in the header. The tweens fill the sequence's time, while its callbacks start separate
 * short tweens for the flash and labels that add nothing to its length. The sequence's last
 * callback, Skip and the checks in Update all end in Finish, which hides the object. _playing is
 * the shared state: Play sets it, Finish and OnDisable clear it, and Update does nothing without
 * it.
 */
#include "UI/Summon/SummonSequence.h"

#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "UI/ElementText.h"
#include "Utility/ColorPresets.h"
#include "Utility/EnumText.h"
#include "Utility/Language.h"
#include "Utility/Tweens.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"
#include "engine/Scene/Input.h"
#include "engine/Scene/TweenSystem.h"
#include "engine/Scene/TweenTransform.h"
#include "engine/Tween/Ease.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Label.h"
#include "engine/UI/OpacityGroup.h"
#include "engine/UI/UITween.h"

#include <string>

namespace Mirefold::Kavo2::UI::Menu::Summon {

using Enums::ItemRarity;
using Utilities::Language;

namespace {

void PlaySound(const char* name) {
    ObserverSystem::ObserverService::instance->Notify(ObserverSystem::ObserverEvent::Sound::OnPlaySound,
                                                      std::string(name));
}

std::string RarityName(ItemRarity rarity) {
    return Language::GetString("Rarity/" + std::string(Utilities::EnumToString(rarity)));
}

// Adds 1 for each non-zero entry, whatever its size: {7, 0, 3, 1} gives 3.
int Drawn(const SummonSequence::Counts& counts) {
    int rarities = 0;
    for (int count : counts) rarities += count > 0;
    return rarities;
}

}  // namespace

// Searches from the top index down, so it needs ItemRarity to be ordered from commonest to rarest.
// {7, 0, 3, 0} gives the rarity of index 2; all zeros give `count`, on which Play returns.
ItemRarity SummonSequence::Rarest(const Counts& counts) {
    for (int i = static_cast<int>(counts.size()) - 1; i >= 0; --i)
        if (counts[static_cast<std::size_t>(i)] > 0) return static_cast<ItemRarity>(i);
    return ItemRarity::count;
}

// Has to add up the same stages as Play appends. Three rarities take 0.15 + 0.5 + 0.3 + 3 * 0.12 +
// 0.45 + 0.2 = 1.96 s. The ring's turn is left out because it runs alongside the charge.
float SummonSequence::GetDuration(const Counts& counts) {
    return FadeInSeconds + ChargeSeconds + BurstSeconds + StepSeconds * static_cast<float>(Drawn(counts)) +
           HoldSeconds + FadeOutSeconds;
}

void SummonSequence::Play(const Counts& counts) {
    const ItemRarity rarest = Rarest(counts);
    if (rarest == ItemRarity::count) return;
    // A summon made during a play replaces it, so the old sequence must not go on moving the same
    // elements or reach its closing callback.
    _sequence.Kill();
    _counts = counts;
    const Engine::Color color = Utilities::ColorPresets::GetRarityColor(rarest);
    Engine::SceneObject& self = *GetSceneObject();
    self.GetTransform().SetAsLastSibling();
    self.SetActive(true);
    _playing = true;
    _startedAt = Engine::Time::GetUnscaledTime();
    _startFrame = Engine::Time::GetFrameCount();
    // The last run may have been cut short at any point, so the elements are put back to their
    // starting state here and not at the end.
    if (cg) cg->SetAlpha(0);
    if (rarityTmp) rarityTmp->GetSceneObject()->SetActive(false);
    for (Engine::UI::Label* label : countTmps) Show(label ? label->GetSceneObject() : nullptr, false);
    if (flash) flash->GetSceneObject()->SetActive(false);

    const Engine::Handle<SummonSequence> handle(this);
    Engine::Sequence sequence = Engine::TweenSystem::Current().CreateSequence();
    // An interval stands in for a missing scene element, here and below, so the later stages keep
    // their times and GetDuration stays right.
    if (cg)
        sequence.Append(Engine::UI::UITween::FadeTo(*cg, 1, FadeInSeconds));
    else
        sequence.AppendInterval(FadeInSeconds);
    // The charge: the orb grows from a spark, whitening into the rarest colour, the ring turning.
    if (orb) {
        orb->SetColor(Engine::Color::White());
        orb->GetTransform().SetLocalScale({0.2f, 0.2f, 1});
        sequence.Append(Engine::TweenTransform::ScaleTo(orb->GetTransform(), 1.25f, ChargeSeconds)
                            .SetEase(Engine::Ease::InQuad));
        sequence.Join(Engine::UI::UITween::ColorTo(*orb, color, ChargeSeconds));
    } else {
        sequence.AppendInterval(ChargeSeconds);
    }
    if (ring) {
        ring->SetColor(color.WithAlpha(0.8f));
        ring->GetTransform().SetLocalRotation(0);
        // Alongside the charge, without lengthening it.
        sequence.Insert(FadeInSeconds,
                        Engine::TweenTransform::RotateTo(ring->GetTransform(), -240, ChargeSeconds)
                            .SetEase(Engine::Ease::OutQuad));
    }
    // The burst: a flash in that colour and the rarest rarity's name.
    sequence.AppendCallback([handle, color, rarest] {
        // The overlay may be destroyed before its callbacks run, so they go through the handle and
        // not a captured `this`.
        SummonSequence* self = handle.Get();
        if (!self) return;
        PlaySound("TalentSelect");
        if (self->flash) {
            self->flash->GetSceneObject()->SetActive(true);
            self->flash->SetColor(color.WithAlpha(0.85f));
            // Twice the burst, 0.6 s, so the flash is still fading while the first counts appear.
            // As a tween of its own it does not hold them back.
            Engine::UI::UITween::FadeTo(*self->flash, 0, BurstSeconds * 2).SetUpdate(true).SetLink(handle);
        }
        if (self->rarityTmp) {
            self->rarityTmp->SetText(RarityName(rarest));
            self->rarityTmp->SetColor(color);
            self->rarityTmp->GetSceneObject()->SetActive(true);
            self->rarityTmp->GetTransform().SetLocalScale({1.6f, 1.6f, 1});
            Engine::TweenTransform::ScaleTo(self->rarityTmp->GetTransform(), 1, BurstSeconds)
                .SetEase(Engine::Ease::OutBack)
                .SetUpdate(true)
                .SetLink(handle);
        }
    });
    if (orb)
        sequence.Append(Engine::TweenTransform::ScaleTo(orb->GetTransform(), 0.9f, BurstSeconds)
                            .SetEase(Engine::Ease::OutBack));
    else
        sequence.AppendInterval(BurstSeconds);
    // Each rarity drawn, commonest first.
    std::size_t shown = 0;
    // Labels are filled without gaps: counts of {7, 0, 3} use countTmps[0] and countTmps[1]. A
    // rarity beyond the last label gets a null one, and its callback then shows and plays nothing
    // though its step still takes its time.
    for (std::size_t r = 0; r < counts.size(); ++r) {
        if (counts[r] <= 0) continue;
        Engine::UI::Label* label = shown < countTmps.size() ? countTmps[shown] : nullptr;
        ++shown;
        const ItemRarity rarity = static_cast<ItemRarity>(r);
        // Copied by value, because `counts` is the caller's and may be gone when the callback
        // runs.
        const int count = counts[r];
        sequence.AppendCallback([label, rarity, count, handle] {
            if (!handle.Get() || !label) return;
            PlaySound("TalentHighlight");
            label->SetText(
                Language::Format(Language::GetString("Summon/CountOfRarity"), count, RarityName(rarity)));
            label->SetColor(Utilities::ColorPresets::GetRarityColor(rarity));
            label->GetSceneObject()->SetActive(true);
            label->GetTransform().SetLocalScale({1.3f, 1.3f, 1});
            Engine::TweenTransform::ScaleTo(label->GetTransform(), 1, StepSeconds)
                .SetEase(Engine::Ease::OutQuad)
                .SetUpdate(true)
                .SetLink(handle);
        });
        sequence.AppendInterval(StepSeconds);
    }
    sequence.AppendInterval(HoldSeconds);
    if (cg)
        sequence.Append(Engine::UI::UITween::FadeTo(*cg, 0, FadeOutSeconds));
    else
        sequence.AppendInterval(FadeOutSeconds);
    sequence.AppendCallback([handle] {
        if (SummonSequence* self = handle.Get()) self->Finish();
    });
    sequence.SetUpdate(true).SetLink(handle);
    _sequence = sequence;
}

void SummonSequence::Skip() {
    Finish();
}

// May be called more than once. _playing is cleared before the object is hidden, and an overlay
// that is neither playing nor active is left as it is.
void SummonSequence::Finish() {
    const bool wasPlaying = _playing;
    _playing = false;
    _sequence.Kill();
    if (wasPlaying || GetSceneObject()->IsActiveSelf()) GetSceneObject()->SetActive(false);
}

void SummonSequence::Update() {
    // Whatever becomes of its animation, the overlay never outstays its longest run.
    if (!_playing) return;
    // A press counts only from the frame after the start: begun in frame 100, the play can be
    // skipped from frame 101.
    if (Engine::Time::GetUnscaledTime() - _startedAt > LongestSeconds ||
        (Engine::Time::GetFrameCount() > _startFrame && Engine::Input::WasAnythingPressedThisFrame()))
        Finish();
}

// Being disabled from outside ends the play too, so IsPlaying does not stay true on a hidden
// overlay.
void SummonSequence::OnDisable() {
    _playing = false;
    _sequence.Kill();
}

void SummonSequence::OnDestroy() {
    _sequence.Kill();
}

}  // namespace Mirefold::Kavo2::UI::Menu::Summon
