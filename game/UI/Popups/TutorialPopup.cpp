/*
 * Runs a lesson as a small state machine whose step counter moves on as lines of text finish
 * fading in. InitializeAndOpen starts the first line; the end of its fade, or a tap seen by
 * Update, calls NextStep, which starts another line or shows the buttons. OnClick sends the strike
 * and then, by lesson type and step, asks for another or ends the lesson. The enemy is held by a
 * handle and its side is read afresh when needed, so the popup can outlive it.
 */
#include "UI/Popups/TutorialPopup.h"

#include "Gameplay/Enemy.h"
#include "Gameplay/GameplayTutorialManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "Utility/EnumText.h"
#include "Utility/Language.h"
#include "engine/Core/SceneObject.h"
#include "engine/Scene/Input.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Label.h"
#include "engine/UI/UITween.h"

namespace Mirefold::Kavo2::UI::Gameplay {

using Engine::UI::UITween;
using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;
using Utilities::Language;

namespace {

constexpr float TextFadeSeconds = 1.0f;
constexpr float HighlightFadeSeconds = 0.2f;

}  // namespace

std::string TutorialPopup::StrikeText(int side) {
    return Language::GetString(side == 1 ? "Tutorial/StrikeRight" : "Tutorial/StrikeLeft");
}

Kavo2::Gameplay::Enemy* TutorialPopup::GetEnemy() const {
    return _enemy.Get();
}

// Side 0 means the enemy is gone: ToggleHighlight then lights nothing and OnClick ignores the tap.
int TutorialPopup::GetEnemySide() const {
    const Kavo2::Gameplay::Enemy* enemy = _enemy.Get();
    return enemy ? enemy->GetSide() : 0;
}

void TutorialPopup::OnEnable() {
    CustomPopup::OnEnable();
    GetSubscriptions() += ObserverService::instance->Subscribe<&TutorialPopup::OnEnemyJumped>(
        ObserverEvent::Gameplay::OnEnemyJumped, this);
}

void TutorialPopup::InitializeAndOpen(Kavo2::Gameplay::Enemy* enemy, Enums::TutorialType type) {
    _currentStep = 0;
    _type = type;
    _enemy = Engine::Handle<Kavo2::Gameplay::Enemy>(enemy);
    ToggleButtons(false);
    ToggleHighlight(false, 0);
    Open();
    SetText(Language::GetString(Language::Format("Tutorial/{0}{1}", Utilities::EnumToString(type), 0)));
}

void TutorialPopup::SetText(const std::string& text) {
    // The previous fade is killed first so that its completion cannot advance the lesson for a
    // line no longer shown.
    _tmpTween.Kill();
    if (!mainTmp) {
        NextStep();
        return;
    }
    mainTmp->SetText(text);
    mainTmp->SetAlpha(0);
    const Engine::Handle<TutorialPopup> self(this);
    _tmpTween = UITween::FadeTo(*mainTmp, 1, TextFadeSeconds).SetUpdate(true).OnComplete([self] {
        if (TutorialPopup* popup = self.Get()) popup->NextStep();
    });
}

void TutorialPopup::Update() {
    // A tap anywhere skips the line's fade. The fade is ended here rather than completed: its
    // completion starts the next line's fade, which completing the tween would end with it.
    if (!IsOpen || !_tmpTween.IsActive() || !Engine::Input::WasPrimaryPressedThisFrame()) return;
    _tmpTween.Kill();
    // Killing the fade leaves the alpha wherever it had got to, so the line is made opaque by
    // hand.
    if (mainTmp) mainTmp->SetAlpha(1);
    NextStep();
}

// Initial runs from step 0 to 2 in one call. Tank and Jumper go from 0 to 1 as the strike line
// starts, to 2 once it has faded in, and to 3 after the second strike line. The buttons thus wait
// at step 2 for the first strike and at step 3 for the second.
void TutorialPopup::NextStep() {
    if (_type == Enums::TutorialType::Initial && _currentStep == 0) {
        if (Kavo2::Gameplay::Enemy* enemy = _enemy.Get()) enemy->ToggleHitMarkArrow(true);
        if (mainTmp) {
            mainTmp->SetText(Language::GetString("Tutorial/Initial0") + "\n" + StrikeText(GetEnemySide()));
            mainTmp->SetAlpha(1);
        }
        // Must change before the nested call, which would otherwise enter this branch again
        // without end.
        _currentStep = 1;
        NextStep();
        return;
    }
    if (_currentStep == 1 || _currentStep == 2) {
        ToggleHighlight(true, GetEnemySide());
        ToggleButtons(true);
    } else if (_currentStep == 0) {
        SetText(StrikeText(GetEnemySide()));
    }
    ++_currentStep;
}

void TutorialPopup::ToggleButtons(bool shown) {
    if (leftButtonGo) leftButtonGo->SetActive(shown);
    if (rightButtonGo) rightButtonGo->SetActive(shown);
}

void TutorialPopup::ToggleHighlight(bool active, int side) {
    if (!active || side == 0) {
        _highlightTween.Kill();
        if (leftHighlight) leftHighlight->GetSceneObject()->SetActive(false);
        if (rightHighlight) rightHighlight->GetSceneObject()->SetActive(false);
        return;
    }
    _highlightTween.Kill();
    Engine::UI::Image* lit = side == 1 ? rightHighlight : leftHighlight;
    Engine::UI::Image* dark = side == 1 ? leftHighlight : rightHighlight;
    if (dark) dark->GetSceneObject()->SetActive(false);
    if (!lit) return;
    lit->GetSceneObject()->SetActive(true);
    lit->SetColor(Engine::Color(1, 1, 1, 0));
    _highlightTween = UITween::FadeTo(*lit, HighlightAlpha, HighlightFadeSeconds).SetUpdate(true);
}

void TutorialPopup::OnClick(int side) {
    // Read once before the notifications, so the next Tank line names the side just struck even if
    // a handler moves the enemy.
    const int enemySide = GetEnemySide();
    if (!IsOpen || enemySide == 0 || side != enemySide) return;
    ToggleButtons(false);
    ToggleHighlight(false, 0);
    auto& bus = *ObserverService::instance;
    // The queue is cleared before the strike is sent; in the other order the clear would follow
    // this tap's own input.
    bus.Notify(ObserverEvent::Gameplay::OnClearInputQueue);
    bus.Notify(ObserverEvent::Input, enemySide);
    switch (_type) {
        case Enums::TutorialType::Tank:
            if (_currentStep < 3) {
                SetText(StrikeText(enemySide));
                return;
            }
            break;
        case Enums::TutorialType::Jumper:
            // At step 2 the buttons stay hidden and the lesson waits for OnEnemyJumped to start
            // the second line.
            if (_currentStep < 3) return;
            break;
        case Enums::TutorialType::Initial:
            break;
    }
    Complete();
}

// The line names the side opposite to the reported one: -1 gives the right-hand text. The half lit
// after the fade comes from the enemy's own side instead.
void TutorialPopup::OnEnemyJumped(Kavo2::Gameplay::Enemy* enemy, int side) {
    if (_type != Enums::TutorialType::Jumper || !enemy || enemy != _enemy.Get()) return;
    SetText(StrikeText(side == -1 ? 1 : -1));
}

// Does not close the popup; the manager is told that the lesson is over, and without a manager
// nothing happens.
void TutorialPopup::Complete() {
    if (auto* tutorials = Kavo2::Gameplay::GameplayTutorialManager::instance.Get())
        tutorials->CompleteTutorial();
}

void TutorialPopup::OnClosed() {
    _tmpTween.Kill();
    _highlightTween.Kill();
    if (Kavo2::Gameplay::Enemy* enemy = _enemy.Get()) enemy->ToggleHitMarkArrow(false);
}

void TutorialPopup::OnDestroy() {
    _tmpTween.Kill();
    _highlightTween.Kill();
    CustomPopup::OnDestroy();
}

}  // namespace Mirefold::Kavo2::UI::Gameplay
