/*
 * Shows how a run ended and settles its rewards once. InitializeAndOpen resets the state of the
 * previous run, stores the run's kind and progress, and opens the popup either complete or with a
 * staged reveal. Those stored values are used again by OnDoubleReward, to redraw the list, and by
 * OnClaim, to compute what is paid. OnClaim and OnContinue share the _claimed flag, so whichever
 * comes first ends the popup and leaves the run.
 */
#include "UI/Popups/EndGamePopup.h"

#include "Meta/Savables/EconomyData.h"
#include "Meta/Savables/StageData.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "UI/RewardItem.h"
#include "Utility/Language.h"
#include "engine/Core/SceneObject.h"
#include "engine/Scene/TweenSystem.h"
#include "engine/Scene/TweenTransform.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Label.h"
#include "engine/UI/OpacityGroup.h"
#include "engine/UI/UITween.h"

namespace Mirefold::Kavo2::UI::Gameplay {

using Engine::UI::RectTransform;
using Engine::UI::UITween;
using Meta::Savables::StageData;
using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;
using Utilities::Language;

namespace {

constexpr float ButtonOffset = 180;
constexpr float RibbonLandSeconds = 0.3f;
constexpr float ContentFadeSeconds = 0.35f;

StageData* Stages() {
    return Meta::SaveLoadManager::GetSavable<StageData>();
}

void Show(RectTransform* element, bool shown) {
    if (element) element->GetSceneObject()->SetActive(shown);
}

}  // namespace

void EndGamePopup::OnEnable() {
    CustomPopup::OnEnable();
    GetSubscriptions() += ObserverService::instance->Subscribe<&EndGamePopup::OnDoubleReward>(
        ObserverEvent::TimedAttempt::OnTimedAttemptAdSuccessFor("DoubleReward"), this);
}

// Moves the button sideways only; its height stays as the layout set it.
void EndGamePopup::SetButtonX(RectTransform* button, float x) const {
    if (button) button->SetAnchoredPosition({x, button->GetAnchoredPosition().y});
}

// Fits the list to a fixed set of slots: with four slots and two rewards, the last two are hidden.
// A null reward hides its slot too, and rewards beyond the last slot are not displayed.
void EndGamePopup::ShowRewards(const std::vector<Structs::RewardPtr>& rewards) {
    for (std::size_t i = 0; i < rewardItems.size(); ++i) {
        RewardItem* slot = rewardItems[i];
        if (!slot) continue;
        const bool used = i < rewards.size() && rewards[i];
        slot->GetSceneObject()->SetActive(used);
        if (used) slot->Initialize(*rewards[i]);
    }
}

void EndGamePopup::InitializeAndOpen(bool isTrial, float progress, float delay) {
    _claimed = false;
    _isDoubled = false;
    _isTrial = isTrial;
    _progress = progress;

    // The popup is reused, and a doubled reward in an earlier run has hidden the advert button and
    // centred the claim button; this puts the pair back side by side.
    Show(claimButtonRt, true);
    Show(adButtonRt, true);
    SetButtonX(claimButtonRt, -ButtonOffset);
    SetButtonX(adButtonRt, ButtonOffset);

    const StageData* stages = Stages();
    ShowRewards(stages ? stages->GetRewards(isTrial, progress, false, false)
                       : std::vector<Structs::RewardPtr>{});

    const bool won = progress >= 1.0f;
    if (ribbon) ribbon->SetColor(won ? ribbonWinColor : ribbonLoseColor);
    if (rays) rays->GetSceneObject()->SetActive(won);
    ObserverService::instance->Notify(ObserverEvent::Sound::OnPlayGameplaySound,
                                      std::string(won ? "GameplayWin" : "GameplayLose"));
    if (title) {
        if (!won) {
            title->SetText(Language::GetString("EndGame/Lose"));
        } else if (isTrial) {
            title->SetText(Language::GetString("EndGame/TrialPassed"));
        } else {
            const int stage = stages ? stages->GetCurrentStage() + 1 : 1;
            const int subStage = stages ? stages->GetCurrentSubStage() : 1;
            title->SetText(Language::Format(Language::GetString("EndGame/StageCleared"), stage, subStage));
        }
    }

    // A failed trial swaps the rewards, claim and advert for the continue button. A lost run that
    // is no trial still offers its rewards.
    const bool failedTrial = isTrial && !won;
    Show(continueButtonRt, failedTrial);
    Show(adButtonRt, !failedTrial);
    Show(claimButtonRt, !failedTrial);
    Show(rewardsParent, !failedTrial);

    if (delay == 0.0f) {
        if (contentCg) {
            contentCg->SetAlpha(1);
            contentCg->SetInteractable(true);
        }
        Open();
        return;
    }
    if (contentCg) {
        contentCg->SetAlpha(0);
        contentCg->SetInteractable(false);
    }
    Open();
    // The result lands first; what it pays follows once the run's end has been seen.
    OpenCloseSequence.Kill();
    Engine::Sequence sequence = Engine::TweenSystem::Current().CreateSequence();
    sequence.SetUpdate(true).SetLink(Engine::Handle<EndGamePopup>(this));
    if (fade && fader) fader->SetColor(Engine::Color(0, 0, 0, fadeAmount));
    if (cg) {
        cg->GetTransform().SetLocalScale({1, 1, 1});
        cg->SetAlpha(1);
    }
    if (ribbon) {
        Engine::Transform& ribbonTransform = ribbon->GetTransform();
        ribbonTransform.SetLocalScale({2, 2, 1});
        sequence.Insert(0, Engine::TweenTransform::ScaleTo(ribbonTransform, {1, 1, 1}, RibbonLandSeconds)
                               .SetEase(Engine::Ease::OutBack));
    }
    // With a delay of 1.5 the ribbon lands at 0.3 s, the content starts to appear at 1.5 s and is
    // complete at 1.85 s.
    if (contentCg) sequence.Insert(delay, UITween::FadeTo(*contentCg, 1, ContentFadeSeconds));
    Engine::UI::OpacityGroup* content = contentCg;
    // The buttons accept taps only once the content is fully visible.
    sequence.OnComplete([content] {
        if (content) content->SetInteractable(true);
    });
    // Stored so that closing the popup during the reveal kills this sequence.
    OpenCloseSequence = sequence;
}

void EndGamePopup::OnDoubleReward() {
    if (_isDoubled) return;
    _isDoubled = true;
    // Only the display changes here; the doubled amounts are paid in OnClaim, which passes
    // _isDoubled on.
    if (const StageData* stages = Stages()) ShowRewards(stages->GetRewards(_isTrial, _progress, true, false));
    Show(adButtonRt, false);
    SetButtonX(claimButtonRt, 0);
}

void EndGamePopup::OnClaim() {
    if (_claimed) return;
    // Set before anything is paid, so a second tap during the close animation returns above.
    _claimed = true;
    Close();
    StageData* stages = Stages();
    // The list is computed anew from the stored run instead of being read back from the slots, so
    // it also holds rewards for which there was no slot.
    const std::vector<Structs::RewardPtr> rewards =
        stages ? stages->GetRewards(_isTrial, _progress, _isDoubled, true)
               : std::vector<Structs::RewardPtr>{};
    // A set payRewards takes over both the gain and the progress. The fallback below moves
    // progress on only after a clear: the stage for a trial, the sub-stage otherwise.
    if (payRewards) {
        payRewards(rewards, _isTrial, _progress);
    } else {
        if (auto* economy = Meta::SaveLoadManager::GetSavable<Meta::Savables::EconomyData>())
            economy->Gain(rewards);
        if (stages && _progress >= 1.0f) {
            if (_isTrial) {
                stages->IncreaseStage();
            } else {
                stages->IncreaseSubStage();
            }
        }
    }
    LeaveRun();
}

void EndGamePopup::OnContinue() {
    // A second tap while the popup shrinks out must not leave twice.
    if (_claimed) return;
    _claimed = true;
    Close();
    LeaveRun();
}

void EndGamePopup::LeaveRun() {
    if (goToMainMenu) goToMainMenu();
}

}  // namespace Mirefold::Kavo2::UI::Gameplay
