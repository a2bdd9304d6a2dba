/*
 * Builds a small main menu in code and keeps it current. A template builder makes the canvas,
 * three labels and two buttons, and hands their pointers to the component on the same root.
 * Observer events then drive it: one shows the menu, two hide it, and an energy shortage fills the
 * notice line. While the menu is shown, each frame reads the saved stage, economy and energy data
 * again, so the labels need no change events. One flag picks the active button, and the keyboard
 * and gamepad press that same one.
 */
#include "Scenes/MenuStandIn.h"

#include "Meta/Savables/EconomyData.h"
#include "Meta/Savables/EnergyData.h"
#include "Meta/Savables/StageData.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "UI/Buttons/EventButton.h"
#include "UI/CustomCanvasScaler.h"
#include "UI/UIStyle.h"
#include "Utility/Language.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Templates.h"
#include "engine/Scene/Input.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Label.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/UIBuilder.h"

#include <cmath>

namespace Mirefold::Kavo2::Scenes {

namespace {

using Engine::UI::RectTransform;
using ObserverSystem::ObserverEvent;
using UI::UIStyle;
using TextStyle = UI::UIStyle::TextStyle;

// Selects both the balance on the label and the shortage event subscribed to, so the two stay on
// one currency.
constexpr std::string_view Energy = "CURRENCY_ENERGY";

void Build(Engine::SceneObject& root) {
    root.AddComponent<RectTransform>();
    auto& canvas = root.AddComponent<Engine::UI::Canvas>();
    root.AddComponent<UI::CustomCanvasScaler>().cs = &canvas;
    // The component is added before its elements exist, so its pointers are null until the lines
    // below set them.
    auto& menu = root.AddComponent<MenuStandIn>();
    RectTransform& content = UIStyle::Fill(canvas.GetRect(), "Menu");
    menu.content = &content;

    RectTransform& info = UIStyle::Place(content, "Info", {0.5f, 1}, {900, 220}, {0, -150});
    UIStyle::AddPanel(info, true);
    menu.chapterLabel = &UIStyle::AddText(UIStyle::Place(info, "Chapter", {0.5f, 0.5f}, {860, 90}, {0, 35}),
                                          "", TextStyle::Title);
    menu.energyLabel = &UIStyle::AddText(UIStyle::Place(info, "Energy", {0.5f, 0.5f}, {860, 60}, {0, -55}),
                                         "", TextStyle::Light);
    menu.noticeLabel = &UIStyle::AddText(UIStyle::Place(content, "Notice", {0.5f, 0}, {1000, 60}, {0, 250}),
                                         "", TextStyle::Light);

    constexpr Engine::Vector2 ButtonSize{460, UIStyle::ButtonHeight};
    auto& play = UIStyle::Button<UI::Buttons::EventButton>(content, "Play", "PLAY",
                                                           UIStyle::ButtonKind::Primary, ButtonSize);
    play.GetRect()->Place({0.5f, 0}, ButtonSize, {0, 110});
    play.eventId = std::string(ObserverEvent::UI::OnPlayPressed.GetText());
    menu.playButton = &play;
    auto& trial = UIStyle::Button<UI::Buttons::EventButton>(content, "Trial", "TRIAL",
                                                            UIStyle::ButtonKind::Danger, ButtonSize);
    // Same rectangle as the play button: the two are alternatives, and Refresh leaves one of them
    // active.
    trial.GetRect()->Place({0.5f, 0}, ButtonSize, {0, 110});
    trial.eventId = std::string(ObserverEvent::UI::OnTrialPressed.GetText());
    menu.trialButton = &trial;
}

}  // namespace

MenuStandIn* MenuStandIn::Create(Engine::Scene& scene) {
    const std::string path(TemplatePath);
    // The first call registers the builder and later calls reuse it.
    if (!Engine::Templates::IsRegistered(path)) Engine::Templates::Register(path, Build);
    Engine::Handle<Engine::SceneObject> root = Engine::Templates::Instantiate(path, scene);
    return root ? root->GetComponent<MenuStandIn>() : nullptr;
}

void MenuStandIn::OnEnable() {
    // The observer service has to exist before this component is enabled, since its instance is
    // dereferenced here.
    auto& bus = *ObserverSystem::ObserverService::instance;
    auto& subscriptions = GetSubscriptions();
    subscriptions += bus.Subscribe<&MenuStandIn::Show>(ObserverEvent::OnMetaStateBegin::MainMenu, this);
    subscriptions += bus.Subscribe<&MenuStandIn::Hide>(ObserverEvent::OnMetaStateBegin::Gameplay, this);
    // Hides when the fade towards the main menu begins; the MainMenu event then shows it.
    subscriptions +=
        bus.Subscribe<&MenuStandIn::Hide>(ObserverEvent::OnMetaStateBegin::FadingInToMainMenu, this);
    subscriptions += bus.Subscribe<&MenuStandIn::OnEnergyShort>(
        ObserverEvent::OnEconomy::BalanceNotEnoughFor(Energy), this);
}

void MenuStandIn::Start() {
    // The show event may arrive before Start, and hiding regardless would undo it.
    if (!_shown) Hide();
}

bool MenuStandIn::IsTrialOffered() const {
    // Without stage data the answer is false, so the play button is the default.
    const auto* stages = Meta::SaveLoadManager::GetSavable<Meta::Savables::StageData>();
    return stages && stages->IsTrial();
}

void MenuStandIn::Show() {
    _shown = true;
    // Clears a refusal left from an earlier visit; otherwise it would still be there.
    if (noticeLabel) noticeLabel->SetText("");
    if (content) content->GetSceneObject()->SetActive(true);
    Refresh();
}

void MenuStandIn::Hide() {
    _shown = false;
    if (content) content->GetSceneObject()->SetActive(false);
}

void MenuStandIn::OnEnergyShort() {
    if (_shown && noticeLabel) noticeLabel->SetText("Not enough energy: it refills with time");
}

void MenuStandIn::Refresh() {
    const auto* stages = Meta::SaveLoadManager::GetSavable<Meta::Savables::StageData>();
    _trial = IsTrialOffered();
    if (chapterLabel && stages) {
        // The stage counts from zero and the sub-stage is printed as stored: stage 0, sub-stage 3
        // of 10 gives "CHAPTER 1 - 3/10", or "CHAPTER 1 - TRIAL" when the trial is due.
        const std::string chapter = "CHAPTER " + std::to_string(stages->GetCurrentStage() + 1);
        chapterLabel->SetText(_trial ? chapter + " - TRIAL"
                                     : chapter + " - " + std::to_string(stages->GetCurrentSubStage()) + "/" +
                                           std::to_string(stages->GetCurrentSubStageCount()));
    }
    const auto* economy = Meta::SaveLoadManager::GetSavable<Meta::Savables::EconomyData>();
    const auto* energy = Meta::SaveLoadManager::GetSavable<Meta::Savables::EnergyData>();
    if (energyLabel && economy && energy) {
        std::string text = "Energy " + Utilities::Language::FormatNumber(economy->GetBalance(Energy), 0) +
                           "/" + std::to_string(energy->GetEnergyCap()) + "  (" +
                           std::to_string(energy->GetEnergyPerPlay()) + " a run";
        if (!energy->HasEnergyToPlay()) {
            // Rounds up and stops at zero, so 12.3 seconds reads "13 s" and a negative time reads
            // "0 s". The bracket opened above is closed after this optional part.
            const double seconds = std::max(0.0, std::ceil(energy->NextEnergyToPlayTime()));
            text += ", next run in " + std::to_string(static_cast<int>(seconds)) + " s";
        }
        energyLabel->SetText(text + ")");
    }
    if (playButton) playButton->GetSceneObject()->SetActive(!_trial);
    if (trialButton) trialButton->GetSceneObject()->SetActive(_trial);
}

void MenuStandIn::Update() {
    if (!_shown) return;
    // Runs before the input check, so the button chosen below matches this frame's trial state.
    Refresh();
    using Engine::Input;
    const bool pressed = Input::GetKeyDown(Engine::Key::Enter) || Input::GetKeyDown(Engine::Key::Space) ||
                         Input::GetGamepadButtonDown(Engine::GamepadButton::A) ||
                         Input::GetGamepadButtonDown(Engine::GamepadButton::Start);
    if (!pressed) return;
    UI::Buttons::EventButton* button = _trial ? trialButton : playButton;
    if (button) button->InvokeOnClick();
}

}  // namespace Mirefold::Kavo2::Scenes
