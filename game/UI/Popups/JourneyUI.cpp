/*
 * Shows the saved journey's current objective and builds the templates that hold the panel.
 * FillPanel creates the widgets and stores their pointers in the component, and UpdateState later
 * reads the journey data and writes into them. Progress events, enabling the panel and a
 * successful claim all lead to UpdateState, so the panel keeps no copy of the progress. The menu
 * panel, the run's copy and the popup share one builder and differ by the `isInGame` flag and the
 * frame around them.
 */
#include "UI/Popups/JourneyUI.h"

#include "Meta/Savables/JourneyData.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "Structs/Reward.h"
#include "UI/Buttons/CustomButton.h"
#include "UI/Popups/CustomPopup.h"
#include "UI/RewardItem.h"
#include "UI/UIStyle.h"
#include "Utility/Language.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Templates.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Label.h"
#include "engine/UI/UIBuilder.h"

#include <algorithm>
#include <string>

namespace Mirefold::Kavo2::UI::Menu::Journey {

using Engine::UI::RectTransform;
using Meta::Savables::JourneyData;
using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;
using Utilities::Language;
using ButtonKind = UIStyle::ButtonKind;
using TextStyle = UIStyle::TextStyle;

namespace {

// Accepts null because the run's copy is built without buttons and leaves both of their pointers
// empty.
void SetActive(Engine::SceneObject* object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

void JourneyUI::OnEnable() {
    GetSubscriptions() += ObserverService::instance->Subscribe<&JourneyUI::UpdateState>(
        ObserverEvent::OnObjectiveProgress::Journey, this);
    // Events sent while the panel was inactive were not received, so the state is read once on
    // every enabling.
    UpdateState();
}

void JourneyUI::UpdateState() {
    const auto* journey = Meta::SaveLoadManager::GetSavable<JourneyData>();
    if (!journey) return;
    // A finished journey returns here, before the step, title, reward or target of a current
    // objective is asked for.
    if (journey->IsCompleted()) {
        SetActive(completedGo, true);
        SetActive(uncompletedGo, false);
        return;
    }
    if (mainTitleTmp) {
        mainTitleTmp->SetText(Language::Format(Language::GetString("UI/Mission"), journey->GetCurrentStep(),
                                               journey->GetMaxStep()));
    }
    const bool claimable = journey->IsClaimable();
    // At most one button shows: claim when the objective is met, go-now until then, and neither
    // during a run.
    SetActive(claimButtonGo, !isInGame && claimable);
    SetActive(goNowButtonGo, !isInGame && !claimable);
    SetActive(uncompletedGo, true);
    SetActive(completedGo, false);
    if (titleTmp) titleTmp->SetText(journey->GetTitle());
    if (rewardItem) {
        // The pointer is held while the tile reads the reward. With no reward the tile keeps its
        // former content.
        if (const Structs::RewardPtr reward = journey->GetReward()) rewardItem->Initialize(*reward);
    }
    const int progress = journey->GetCurrentProgress();
    const int target = journey->GetCurrentTarget();
    if (fillImage) {
        // A target of 0 or less is met from the start.
        const float fill = target > 0 ? static_cast<float>(progress) / static_cast<float>(target) : 1.0f;
        // Progress can pass the target: 7 of 5 gives 1.4 and is held at 1, while 3 of 4 fills
        // 0.75. The text below still shows the unclamped numbers.
        fillImage->SetFillAmount(std::clamp(fill, 0.0f, 1.0f));
        // The colour follows the journey's own claimable answer, not the fill, so it agrees with
        // the button shown.
        fillImage->SetColor(claimable ? fillClaimableColor : fillDefaultColor);
    }
    if (progressTmp)
        progressTmp->SetText(Language::Format(Language::GetString("UI/xDividedY"), progress, target));
}

void JourneyUI::TryClaim() {
    auto* journey = Meta::SaveLoadManager::GetSavable<JourneyData>();
    // Completion is tested first, so a finished journey is never asked to pay. The panel is
    // redrawn only when the claim succeeds; a refused one changes nothing on it.
    if (journey && !journey->IsCompleted() && journey->TryClaim()) UpdateState();
}

void JourneyUI::GoNow() {
    if (const auto* journey = Meta::SaveLoadManager::GetSavable<JourneyData>();
        journey && !journey->IsCompleted()) {
        journey->GoNow();
    }
}

namespace {

// Used both as the size of the standalone panel and as the size of the body inside the popup, so
// one change resizes both.
constexpr Engine::Vector2 PanelSize{900, 250};

// Adds the component to the panel's own object and wires every widget to it. The texts start empty
// because UpdateState fills them. `inGame` must be known here, as it decides which widgets exist
// as well as what is shown later.
void FillPanel(RectTransform& panel, bool inGame) {
    auto& journey = panel.GetSceneObject()->AddComponent<JourneyUI>();
    journey.isInGame = inGame;
    UIStyle::AddPanel(panel);

    // This face and the completed one below both cover the whole panel, so only one may be active
    // at a time; UpdateState switches them as a pair.
    RectTransform& open = UIStyle::Fill(panel, "Objective");
    journey.uncompletedGo = open.GetSceneObject();
    journey.mainTitleTmp = &UIStyle::AddText(UIStyle::Place(open, "Mission", {0, 1}, {560, 50}, {30, -16}),
                                             "", TextStyle::Caption, Engine::UI::Alignment::MiddleLeft);
    journey.titleTmp = &UIStyle::AddText(UIStyle::Place(open, "Title", {0, 1}, {560, 60}, {30, -66}), "",
                                         TextStyle::BodyStrong, Engine::UI::Alignment::MiddleLeft);
    journey.titleTmp->SetShrinkToFit(true, 22);
    RectTransform& bar = UIStyle::Place(open, "Bar", {0, 0}, {560, 44}, {30, 36});
    Engine::UI::AddImage(bar, UIStyle::Art("Bar"), UIStyle::Ink).SetRaycastTarget(false);
    journey.fillImage =
        &Engine::UI::AddImage(UIStyle::Fill(bar, "Fill", {4, 4, 4, 4}), UIStyle::Art("BarFill"));
    // A horizontal fill lets UpdateState show progress through the fill amount alone, without
    // resizing the image.
    journey.fillImage->SetFill(Engine::UI::Image::FillMethod::Horizontal);
    journey.fillImage->SetRaycastTarget(false);
    journey.progressTmp = &UIStyle::AddText(UIStyle::Fill(bar, "Progress"), "", TextStyle::Light);
    journey.progressTmp->SetFontSize(26);
    journey.fillDefaultColor = UIStyle::Secondary;
    journey.fillClaimableColor = UIStyle::Positive;

    journey.rewardItem = &UIStyle::RewardTile(open, "Reward", 120);
    // The tile is set 120 in from the right in the menu, but 30 in the run's copy, which has no
    // buttons.
    journey.rewardItem->GetRect()->Place({1, 1}, {120, 120}, {-(inGame ? 30.0f : 120.0f), -20});
    if (!inGame) {
        constexpr Engine::Vector2 ButtonSize{220, UIStyle::SmallButtonHeight};
        auto& claim =
            UIStyle::Button(open, "Claim", Language::GetString("UI/Claim"), ButtonKind::Positive, ButtonSize);
        claim.GetRect()->Place({1, 0}, ButtonSize, {-20, 18});
        // `journey` refers to the component itself and not to a local object, so the callback
        // stays valid after this function returns, for as long as the panel's component exists.
        claim.onClick.push_back([&journey] { journey.TryClaim(); });
        journey.claimButtonGo = claim.GetSceneObject();
        auto& goNow =
            UIStyle::Button(open, "GoNow", Language::GetString("UI/GoNow"), ButtonKind::Primary, ButtonSize);
        // Same corner and size as the claim button; they can overlap because UpdateState never
        // shows both.
        goNow.GetRect()->Place({1, 0}, ButtonSize, {-20, 18});
        goNow.onClick.push_back([&journey] { journey.GoNow(); });
        journey.goNowButtonGo = goNow.GetSceneObject();
    }

    RectTransform& done = UIStyle::Fill(panel, "Completed");
    UIStyle::AddText(done, Language::GetString("UI/JourneyCompleted"), TextStyle::BodyStrong).SetWrap(true);
    journey.completedGo = done.GetSceneObject();
    // Starts hidden, so the open face is the default until the data says the journey is completed.
    done.GetSceneObject()->SetActive(false);
}

void BuildPanel(Engine::SceneObject& root, bool inGame) {
    RectTransform& panel = root.AddComponent<RectTransform>();
    panel.SetSizeDelta(PanelSize);
    FillPanel(panel, inGame);
}

/// The menu's journey button opens the panel framed as a popup of its own.
void BuildPopup(Engine::SceneObject& root) {
    // The root needs its rectangle before the popup is laid out on it.
    root.AddComponent<RectTransform>();
    auto& popup = root.AddComponent<Popups::CustomPopup>();
    UIStyle::PopupLook look;
    // The width is the panel's 900 plus 80, so 980. The height is given as 0 because the popup is
    // told to fit its body.
    look.size = {PanelSize.x + 80, 0};
    look.title = Language::GetString("UI/Journey");
    look.fitToBody = true;
    const UIStyle::PopupParts parts = UIStyle::LayoutPopup(popup, look);
    FillPanel(UIStyle::Place(*parts.body, "Panel", {0.5f, 0.5f}, PanelSize), false);
}

}  // namespace

void JourneyUI::RegisterTemplates() {
    // The names are string views, which do not convert to `std::string` implicitly, hence the
    // explicit copies.
    Engine::Templates::Register(std::string(PopupTemplatePath), BuildPopup);
    Engine::Templates::Register(std::string(TemplatePath),
                                [](Engine::SceneObject& root) { BuildPanel(root, false); });
    // The two panel templates differ only in this flag, so a layout change in FillPanel reaches
    // both.
    Engine::Templates::Register(std::string(InGameTemplatePath),
                                [](Engine::SceneObject& root) { BuildPanel(root, true); });
}

}  // namespace Mirefold::Kavo2::UI::Menu::Journey
