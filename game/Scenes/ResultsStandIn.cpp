/*
 * Shows how a run ended, holds its rewards until the player continues, then leads back to the
 * menu. Build lays out the panel and wires it to the component. From there OnGameOver only notes
 * the outcome and a time, Update opens the panel when that time comes, and Continue pays and
 * leaves. The stored trial flag and progress feed both the reward text and the payment, so their
 * conditions must agree.
 */
#include "Scenes/ResultsStandIn.h"

#include "Gameplay/Managers/GameManager.h"
#include "Meta/MetaManager.h"
#include "Meta/Savables/StageData.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "UI/Buttons/CustomButton.h"
#include "UI/CustomCanvasScaler.h"
#include "UI/UIStyle.h"
#include "Utility/Language.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Templates.h"
#include "engine/Core/Time.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Label.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/UIBuilder.h"

namespace Mirefold::Kavo2::Scenes {

namespace {

using Engine::UI::RectTransform;
using ObserverSystem::ObserverEvent;
using UI::UIStyle;
using TextStyle = UI::UIStyle::TextStyle;

/// Above the menu and the run, below the popups.
constexpr int CanvasOrder = 500;

void Build(Engine::SceneObject& root) {
    root.AddComponent<RectTransform>();
    auto& canvas = root.AddComponent<Engine::UI::Canvas>();
    canvas.SetSortingOrder(CanvasOrder);
    root.AddComponent<UI::CustomCanvasScaler>().cs = &canvas;
    auto& results = root.AddComponent<ResultsStandIn>();
    RectTransform& content = UIStyle::Fill(canvas.GetRect(), "Results");
    results.content = &content;
    Engine::UI::AddImage(UIStyle::Fill(content, "Backdrop"), {},
                         Engine::Color(UIStyle::Night.r, UIStyle::Night.g, UIStyle::Night.b, 0.7f));
    RectTransform& panel = UIStyle::Place(content, "Panel", {0.5f, 0.5f}, {1000, 620});
    UIStyle::AddPanel(panel, true);
    results.titleLabel = &UIStyle::AddText(UIStyle::Place(panel, "Title", {0.5f, 1}, {940, 110}, {0, -80}),
                                           "", TextStyle::Title);
    results.rewardsLabel = &UIStyle::AddText(
        UIStyle::Place(panel, "Rewards", {0.5f, 0.5f}, {940, 260}, {0, 10}), "", TextStyle::Light);
    constexpr Engine::Vector2 ButtonSize{460, UIStyle::ButtonHeight};
    auto& button = UIStyle::Button(panel, "Continue", Utilities::Language::GetString("UI/Continue"),
                                   UIStyle::ButtonKind::Positive, ButtonSize);
    button.GetRect()->Place({0.5f, 0}, ButtonSize, {0, 100});
    // The handler holds a reference to the component, which sits on the root that the button hangs
    // from.
    button.onClick.push_back([&results] { results.Continue(); });
    results.continueButton = &button;
}

}  // namespace

ResultsStandIn* ResultsStandIn::Create(Engine::Scene& scene) {
    const std::string path(TemplatePath);
    if (!Engine::Templates::IsRegistered(path)) Engine::Templates::Register(path, Build);
    Engine::Handle<Engine::SceneObject> root = Engine::Templates::Instantiate(path, scene);
    return root ? root->GetComponent<ResultsStandIn>() : nullptr;
}

void ResultsStandIn::OnEnable() {
    GetSubscriptions() += ObserverSystem::ObserverService::instance->Subscribe<&ResultsStandIn::OnGameOver>(
        ObserverEvent::Gameplay::OnGameOverUI, this);
}

void ResultsStandIn::Start() {
    // Build leaves the content active, so it is hidden here unless Show has already run.
    if (!_shown) Hide();
}

// Touches nothing on screen. Clearing `_claimed`, which starts out true, arms Continue for this
// run; a second event during the wait replaces the result and restarts the delay.
void ResultsStandIn::OnGameOver(bool trial, float progress, float delay) {
    _trial = trial;
    _progress = progress;
    _claimed = false;
    _pending = true;
    // Unscaled time keeps the wait running when the game is slowed or stopped. An event at 12.0
    // with a delay of 1.5 shows in the first update at 13.5 or later.
    _showTime = Engine::Time::GetUnscaledTime() + delay;
}

void ResultsStandIn::Update() {
    if (_pending && Engine::Time::GetUnscaledTime() >= _showTime) Show();
}

void ResultsStandIn::Show() {
    _pending = false;
    _shown = true;
    const bool won = _progress >= 1.0f;
    if (titleLabel) {
        titleLabel->SetText(_trial ? (won ? "TRIAL PASSED" : "TRIAL FAILED")
                                   : (won ? "STAGE CLEARED" : "THE HERO FELL"));
    }
    std::string rewards;
    const auto* stages = Meta::SaveLoadManager::GetSavable<Meta::Savables::StageData>();
    // The same test as in Continue: a failed trial lists nothing because it is paid nothing.
    if (stages && !(_trial && !won)) {
        for (const Structs::RewardPtr& reward : stages->GetRewards(_trial, _progress, false, true)) {
            if (!reward) continue;
            if (!rewards.empty()) rewards += "\n";
            rewards += reward->id + "  +" + Utilities::Language::FormatNumber(reward->amount, 2);
        }
    }
    // Also the text when the stage data is missing or the list is empty.
    if (rewardsLabel) rewardsLabel->SetText(rewards.empty() ? "No rewards" : rewards);
    if (content) content->GetSceneObject()->SetActive(true);
}

void ResultsStandIn::Hide() {
    _shown = false;
    if (content) content->GetSceneObject()->SetActive(false);
}

void ResultsStandIn::Continue() {
    if (_claimed || !_shown) return;
    // Set before paying, so that a repeated press cannot collect the same run twice.
    _claimed = true;
    Hide();
    // A failed trial pays nothing and stays where it is.
    if (!(_trial && _progress < 1.0f)) {
        const auto* game = Gameplay::GameManager::instance.Get();
        // An override makes the last argument of the claim false. Without a GameManager the run
        // counts as an ordinary one.
        const bool chosenStage = game && game->stageOverride.has_value();
        Meta::MetaManager::ClaimRunRewards(_trial, _progress, false, !chosenStage);
    }
    // Comes after the payment; with no MetaManager the panel just closes.
    if (Meta::MetaManager* meta = Meta::MetaManager::instance.Get()) meta->GoToMainMenu();
}

}  // namespace Mirefold::Kavo2::Scenes
