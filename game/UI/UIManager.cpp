/*
 * Connects notifications from the rest of the game to the interface: toasts, reward and info
 * popups, the full-screen transition and keyboard navigation. Handlers subscribed in OnEnable pass
 * their event on to a scene element, and elements that are not set are skipped. The transition is
 * one number kept in the material, 0 for covered and 1 for clear, which StartScreenTransition
 * animates while reporting its progress to MetaManager. Initialize must come before a transition,
 * as it creates that material.
 */
#include "UI/UIManager.h"

#include "Meta/MetaManager.h"
#include "Meta/Savables/ItemData.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "UI/ItemInfo/ItemInfoPopup.h"
#include "UI/Popups/InfoPopup.h"
#include "UI/Popups/MultiRewardInfoPopup.h"
#include "UI/Popups/RewardsPopup.h"
#include "UI/ScreenTransition.h"
#include "UI/Toast.h"
#include "Utility/Language.h"
#include "Utility/UpperCase.h"
#include "engine/Core/SceneObject.h"
#include "engine/Scene/TweenSystem.h"
#include "engine/UI/UISystem.h"

namespace Mirefold::Kavo2::UI {

using Engine::UI::UISystem;
using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;

void UIManager::ToggleInputBlock(bool block) {
    UISystem::Get().ToggleInputBlock(block);
}

// Uses Find and accepts null, so with no UI system the answer is "not blocked", and the count
// below is 0.
bool UIManager::IsInputBlocked() {
    const UISystem* system = UISystem::Find();
    return system && system->IsInputBlocked();
}

int UIManager::GetInputBlockCount() {
    const UISystem* system = UISystem::Find();
    return system ? system->GetInputBlockCount() : 0;
}

void UIManager::Initialize() {
    // Only this picture follows this material, whatever else shares the one it was made with.
    if (transitionImage) {
        _transitionMaterial = std::make_shared<TransitionMaterial>(*transitionImage->GetMaterial());
        transitionImage->SetMaterial(_transitionMaterial);
    } else {
        // With no picture there is still a material, starting clear, so a transition runs its time
        // and reports its end to MetaManager.
        _transitionMaterial = std::make_shared<TransitionMaterial>();
        _transitionMaterial->SetFloat(TransitionMaterial::TransitionParameter, 1);
    }
    // Writes back the value already there, for the sake of the picture's visibility, which
    // SetTransition derives from it.
    SetTransition(GetTransition());
    // Failures from before this point are not announced; Update reports only those that come
    // later.
    _reportedSaveFailures = Meta::SaveLoadManager::GetFailedSaveCount();
}

void UIManager::OnEnable() {
    auto& bus = *ObserverService::instance;
    auto& subscriptions = GetSubscriptions();
    // Subscribed without `this`, unlike the others: the handler uses no state of this object.
    subscriptions += bus.Subscribe<&UIManager::ToggleInputBlock>(ObserverEvent::ToggleInputBlock);
    subscriptions += bus.Subscribe<&UIManager::OnToast>(ObserverEvent::UI::OnToast, this);
    subscriptions += bus.Subscribe<&UIManager::OnFadingOutFromLoadingScene>(
        ObserverEvent::OnMetaStateBegin::FadingOutFromLoadingScene, this);
    subscriptions += bus.Subscribe<&UIManager::OnFadingInToMainMenu>(
        ObserverEvent::OnMetaStateBegin::FadingInToMainMenu, this);
    subscriptions +=
        bus.Subscribe<&UIManager::ShowRewardPopup>(ObserverEvent::OnEconomy::RewardsGained, this);
    subscriptions +=
        bus.Subscribe<&UIManager::OnPowerChangeNotification>(ObserverEvent::OnPowerChangeNotification, this);
    subscriptions +=
        bus.Subscribe<&UIManager::OnGameStateChanged>(ObserverEvent::Gameplay::OnGameStateChanged, this);
    subscriptions +=
        bus.Subscribe<&UIManager::OnOpenPopupCountChanged>(ObserverEvent::UI::OnOpenPopupCountChanged, this);
}

void UIManager::OnDisable() {
    // Whatever the run was doing, a menu without this service must still be reachable by keys.
    if (UISystem* system = UISystem::Find()) system->SetKeyboardNavigation(true);
}

void UIManager::Update() {
    ReportFailedSaves();
}

// Compares a running count with the last one seen, so several failures between two frames give one
// toast: from 2 to 5 shows it once. If the count falls, the mark falls with it: after 3 drops to
// 0, the next failure is reported at 1 and not only at 4.
void UIManager::ReportFailedSaves() {
    const int failed = Meta::SaveLoadManager::GetFailedSaveCount();
    if (failed <= _reportedSaveFailures) {
        _reportedSaveFailures = failed;
        return;
    }
    _reportedSaveFailures = failed;
    ShowToast(Utilities::Language::GetString("Toast/ProgressNotSaved"));
}

void UIManager::ShowToast(const std::string& text) {
    if (toast) toast->Show(text);
}

// Chooses the popup by content: several rewards open the list, a single item its own popup, and
// any other single reward the plain one. An empty list opens nothing, which also makes front()
// valid below.
void UIManager::ShowInfoPopup(const std::vector<Structs::Reward>& rewards) {
    if (rewards.empty()) return;
    if (rewards.size() > 1) {
        if (multiRewardInfoPopup) multiRewardInfoPopup->InitializeAndOpen(rewards);
        return;
    }
    // Only the item lookup uses the upper-case id; the plain popup gets the reward as it came.
    const std::string id = Utilities::ToUpperInvariant(rewards.front().id);
    const auto* items = Meta::SaveLoadManager::GetSavable<Meta::Savables::ItemData>();
    if (items && items->IsItem(id)) {
        if (itemInfoPopup) itemInfoPopup->InitializeAndOpen(items->GetItem(id), true);
        return;
    }
    if (infoPopup) infoPopup->InitializeAndOpen(rewards.front());
}

void UIManager::ShowRewardPopup(Structs::RewardPtr reward) {
    if (reward && rewardsPopup) rewardsPopup->Initialize(*reward);
}

void UIManager::OnPowerChangeNotification(double previous, double current) {
    if (powerChangeNotification) powerChangeNotification(previous, current);
}

// Fading out runs from 1 to 0 and covers the screen; fading in runs from 0 to 1 and clears it. The
// matching completion flag is lowered before the tween starts and raised only when it completes,
// so code watching the flag does not see the previous transition's result.
void UIManager::StartScreenTransition(bool fadeOut) {
    if (Meta::MetaManager* meta = Meta::MetaManager::instance.Get()) {
        if (fadeOut) {
            meta->SetFadeOutComplete(false);
        } else {
            meta->SetFadeInComplete(false);
        }
    }
    // A fade still running would write to the same material. The start value is then set outright,
    // so the new fade begins fully clear or fully covered wherever the old one stopped.
    _transitionTween.Kill();
    SetTransition(fadeOut ? 1.0f : 0.0f);
    const Engine::Handle<UIManager> self(this);
    // Real seconds: a run may end slowed or paused, and the fade must still take one second.
    _transitionTween = Engine::TweenSystem::Current()
                           .ToFloat([self] { return self ? self->GetTransition() : 1.0f; },
                                    [self](float value) {
                                        if (UIManager* manager = self.Get()) manager->SetTransition(value);
                                    },
                                    fadeOut ? 0.0f : 1.0f, TransitionDuration)
                           .SetEase(fadeOut ? Engine::Ease::OutSine : Engine::Ease::InSine)
                           .SetUpdate(true)
                           .SetLink(self)
                           .OnComplete([fadeOut] {
                               // Looked up again, since the manager found at the start may be gone
                               // a second later.
                               Meta::MetaManager* meta = Meta::MetaManager::instance.Get();
                               if (!meta) return;
                               if (fadeOut) {
                                   meta->SetFadeOutComplete(true);
                               } else {
                                   meta->SetFadeInComplete(true);
                               }
                           });
}

// Without a material the screen counts as clear.
float UIManager::GetTransition() const {
    if (!_transitionMaterial) return 1.0f;
    return _transitionMaterial->GetFloat(TransitionMaterial::TransitionParameter, 1.0f);
}

void UIManager::SetTransition(float value) {
    // The value is stored even when there is no picture, because the tween reads it back through
    // GetTransition.
    if (_transitionMaterial) _transitionMaterial->SetFloat(TransitionMaterial::TransitionParameter, value);
    // Clear, it neither draws nor takes presses.
    if (transitionImage) transitionImage->GetSceneObject()->SetActive(value < 1.0f);
}

// The game state and the popup count arrive as separate events in any order, so each handler
// stores its value and recomputes from both.
void UIManager::OnGameStateChanged(Enums::GameState state) {
    _gameState = state;
    UpdateKeyboardNavigation();
}

void UIManager::OnOpenPopupCountChanged(int count) {
    _openPopupCount = count;
    UpdateKeyboardNavigation();
}

void UIManager::UpdateKeyboardNavigation() const {
    // In a started run the arrows strike and Enter is free; a popup on top takes the keys back.
    const bool run = _gameState == Enums::GameState::Started && _openPopupCount <= 0;
    // Started with no popup turns navigation off; Started with one popup, or any other state,
    // turns it on.
    UISystem::Get().SetKeyboardNavigation(!run);
}

}  // namespace Mirefold::Kavo2::UI
