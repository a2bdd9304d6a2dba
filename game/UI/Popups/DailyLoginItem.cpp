/*
 * Ties one calendar tile to one day of the saved login data. Initialize stores the day and the
 * data, hands the rewards to the base tile and ends in UpdateState, which derives the check mark,
 * highlight and background from the data. A successful claim calls UpdateState again, so the tile
 * keeps no claim state of its own.
 */
#include "UI/Popups/DailyLoginItem.h"

#include "Meta/Savables/DailyLoginData.h"
#include "Meta/SaveLoadManager.h"
#include "Structs/Reward.h"
#include "Utility/Language.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Label.h"

#include <string>
#include <vector>

namespace Mirefold::Kavo2::UI::Menu::DailyLogin {

using Meta::Savables::DailyLoginData;

void DailyLoginItem::Initialize(int day) {
    _day = day;
    _data = Meta::SaveLoadManager::GetSavable<DailyLoginData>();
    std::vector<Structs::Reward> rewards;
    if (_data) {
        for (const auto& reward : _data->GetRewards(day)) {
            if (reward) rewards.push_back(*reward);
        }
    }
    RewardItem::Initialize(rewards);
    // The day label is the calendar's own numbering, the same in every language.
    if (dayTmp)
        dayTmp->SetText(Utilities::Language::Format(Utilities::Language::GetString("UI/DayX"), day + 1));
    if (bg) bg->SetColor(Engine::Color::White());
    UpdateState();
}

void DailyLoginItem::UpdateState() {
    const bool claimed = _data && _data->IsClaimed(_day);
    ToggleCheck(claimed);
    // A claimed day is not highlighted, whatever CanClaim answers.
    ToggleHighlight(_data && _data->CanClaim(_day) && !claimed);
    if (bg) bg->SetSprite(claimed ? claimedBg : defaultBg);
}

void DailyLoginItem::ToggleHighlight(bool active) {
    RewardItem::ToggleHighlight(active);
    if (dayTmp) dayTmp->SetColor(active ? textHighlightedColor : textDefaultColor);
}

void DailyLoginItem::OnClick() {
    // TryClaim both tests and claims; when it refuses, the tap falls through to the base tile's
    // behaviour.
    if (_data && _data->TryClaim(_day)) {
        UpdateState();
        return;
    }
    RewardItem::OnClick();
}

void DailyLoginItem::ToggleBonus(bool) {}

}  // namespace Mirefold::Kavo2::UI::Menu::DailyLogin
