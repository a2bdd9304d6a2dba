/*
 * Looks up both texts by the reward's id and fills the wired widgets before opening, so the popup
 * never appears with the previous reward's content.
 */
#include "UI/Popups/InfoPopup.h"

#include "UI/RewardItem.h"
#include "Utility/Language.h"
#include "engine/UI/Label.h"

namespace Mirefold::Kavo2::UI::Popups {

using Utilities::Language;

void InfoPopup::InitializeAndOpen(const Structs::Reward& reward) {
    if (infoTmp) infoTmp->SetText(Language::GetString("Economy/Description/" + reward.id));
    if (rewardItem) rewardItem->Initialize(reward);
    if (nameTmp) nameTmp->SetText(Language::GetString("Economy/" + reward.id));
    Open();
}

}  // namespace Mirefold::Kavo2::UI::Popups
