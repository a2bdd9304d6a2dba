/*
 * Freezes the game by setting the time scale to 0 and blocking gameplay input, then undoes both on
 * leaving. Continue runs a countdown first and restores the speed saved by Open, while giving up
 * leaves at once at normal speed. The `_countingDown` flag and the base popup's `IsOpen` keep the
 * two exits from running together or twice. The countdown's callbacks use the popup's members, so
 * destroying the popup ends the sequence.
 */
#include "UI/Popups/PausePopup.h"

#include "Gameplay/Managers/GameManager.h"
#include "Gameplay/Player.h"
#include "Meta/Savables/StageData.h"
#include "Meta/Savables/TutorialData.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "Utility/Language.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"
#include "engine/Scene/TweenSystem.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Label.h"
#include "engine/UI/OpacityGroup.h"
#include "engine/UI/UITween.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Mirefold::Kavo2::UI::Gameplay {

using Engine::UI::UITween;
using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;
using Utilities::Language;

namespace {

bool CanPause() {
    const auto* tutorials = Meta::SaveLoadManager::GetSavable<Meta::Savables::TutorialData>();
    // Missing tutorial data refuses the pause just as an unfinished initial tutorial does. A
    // missing game or player, by contrast, does not prevent it.
    if (!tutorials || !tutorials->IsCompleted(Enums::TutorialType::Initial)) return false;
    const auto* game = Kavo2::Gameplay::GameManager::instance.Get();
    if (game && game->player) {
        const Kavo2::Gameplay::PlayerState state = game->player->GetCurrentState();
        if (state == Kavo2::Gameplay::PlayerState::Dying || state == Kavo2::Gameplay::PlayerState::Dead)
            return false;
    }
    return true;
}

}  // namespace

void PausePopup::Open() {
    // Opened twice, it would take the frozen speed for the one to restore.
    if (IsOpen || !CanPause()) return;
    // Clears what an earlier countdown left, so it cannot finish and close the newly opened popup.
    _sequence.Kill();
    _countingDown = false;
    CustomPopup::Open();
    // Must be read before the freeze, or the countdown would restore 0.
    _timeScale = Engine::Time::GetTimeScale();
    Engine::Time::SetTimeScale(0);
    ObserverService::instance->Notify(ObserverEvent::ToggleGameplayInputBlock, true);
    if (chapterTmp) {
        const auto* stages = Meta::SaveLoadManager::GetSavable<Meta::Savables::StageData>();
        // The stage is stored from zero and shown from one, while the substage is shown as stored:
        // a stored 2 and 3 appear as 3 and 3.
        const int stage = stages ? stages->GetCurrentStage() + 1 : 1;
        const int subStage = stages ? stages->GetCurrentSubStage() : 1;
        chapterTmp->SetText(Language::Format(Language::GetString("UI/ChapterSubstage"), stage, subStage));
    }
    if (countTmp) {
        countTmp->SetText(Language::Format("{0}", static_cast<int>(CountdownDuration)));
        countTmp->GetSceneObject()->SetActive(false);
    }
    if (contentCg) {
        contentCg->SetAlpha(1);
        contentCg->SetInteractable(true);
    }
}

void PausePopup::OnContinue() {
    if (_countingDown || !IsOpen) return;
    _countingDown = true;
    if (countTmp) countTmp->GetSceneObject()->SetActive(true);
    // Nothing on the panel answers taps while it counts.
    if (contentCg) contentCg->SetInteractable(false);
    Engine::TweenManager& tweens = Engine::TweenSystem::Current();
    Engine::Sequence sequence = tweens.CreateSequence();
    // The time scale is still 0 during the countdown, so the sequence must advance independently
    // of it.
    sequence.SetUpdate(true).SetLink(Engine::Handle<PausePopup>(this));
    // All parts start at 0 and run side by side: the content is gone after a quarter of a second,
    // while the fader and the number take the full countdown.
    if (contentCg) sequence.Insert(0, UITween::FadeTo(*contentCg, 0, 0.25f).SetEase(Engine::Ease::OutQuad));
    if (fader)
        sequence.Insert(0, UITween::FadeTo(*fader, 0, CountdownDuration).SetEase(Engine::Ease::Linear));
    // Shared by the two callbacks below, which run after this function has returned.
    auto counter = std::make_shared<float>(CountdownDuration);
    Engine::UI::Label* label = countTmp;
    sequence.Insert(0, tweens
                           .ToFloat([counter] { return *counter; },
                                    [counter, label](float value) {
                                        *counter = value;
                                        // Rounded up, so 2.3 shows as 3; the lower bound keeps a 1
                                        // on screen when the value reaches 0.
                                        const int shown = std::max(1, static_cast<int>(std::ceil(value)));
                                        if (label) label->SetText(Language::Format("{0}", shown));
                                    },
                                    0, CountdownDuration)
                           .SetEase(Engine::Ease::Linear));
    sequence.OnComplete([this] {
        _countingDown = false;
        Close();
        // Speed and input come back only here, after the popup has closed, so the game stays
        // frozen for the whole count.
        Engine::Time::SetTimeScale(_timeScale);
        ObserverService::instance->Notify(ObserverEvent::ToggleGameplayInputBlock, false);
    });
    _sequence = sequence;
}

void PausePopup::OnGiveUp() {
    // Refused during the countdown, whose end would otherwise close the popup a second time.
    if (_countingDown || !IsOpen) return;
    Close();
    Engine::Time::SetTimeScale(1);
    auto& bus = *ObserverService::instance;
    // Listeners hear of the giving up while gameplay input is still blocked; the block is lifted
    // afterwards.
    bus.Notify(ObserverEvent::Gameplay::OnGiveUp);
    bus.Notify(ObserverEvent::ToggleGameplayInputBlock, false);
}

void PausePopup::OnDestroy() {
    _sequence.Kill();
    CustomPopup::OnDestroy();
}

}  // namespace Mirefold::Kavo2::UI::Gameplay
