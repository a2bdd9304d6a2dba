/*
 * Fills optional interface elements, skipping those a layout leaves null, and builds the advert
 * offer's display from these null-tolerant helpers.
 */
#include "UI/ElementText.h"

#include "Meta/DailyAttempt.h"
#include "Utility/Language.h"
#include "engine/Core/SceneObject.h"
#include "engine/UI/Label.h"

namespace Mirefold::Kavo2::UI {

using Utilities::Language;

void SetText(Engine::UI::Label* label, const std::string& text) {
    if (label) label->SetText(text);
}

void Show(Engine::SceneObject* element, bool shown) {
    if (element) element->SetActive(shown);
}

void AdAttemptElements::Show(const Meta::DailyAttempt* attempt) const {
    const bool ready = attempt && attempt->IsReady();
    // With no attempt the label keeps its previous text, as there are no numbers to show.
    if (attempt)
        SetText(attemptText, Language::Format(Language::GetString("UI/xDividedY"),
                                              attempt->GetCurrentAttempt(), attempt->GetMaxAttempt()));
    // The `UI::` is needed: inside this member a plain `Show` would find the member itself and not
    // the free function.
    UI::Show(buttonGo, ready);
    UI::Show(remainingTimeGo, !ready);
    if (!ready && attempt) ShowRemainingTime(*attempt);
}

void AdAttemptElements::ShowRemainingTime(const Meta::DailyAttempt& attempt) const {
    SetText(remainingTimeTmp, attempt.GetRemainingTimeString());
}

}  // namespace Mirefold::Kavo2::UI
