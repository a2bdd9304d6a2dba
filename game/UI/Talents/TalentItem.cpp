/*
 * Fills a talent's card from TalentData. Initialize picks the rarity colour and sets the parts
 * that stay the same, then UpdateState writes the level and can be called alone when it changes.
 */
#include "UI/Talents/TalentItem.h"

#include "Meta/Savables/TalentData.h"
#include "Meta/SaveLoadManager.h"
#include "UI/RewardItem.h"
#include "Utility/ColorPresets.h"
#include "Utility/EnumText.h"
#include "Utility/Language.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Label.h"

#include <algorithm>

namespace Mirefold::Kavo2::UI::Menu::Talents {

using Utilities::Language;

void TalentItem::Initialize() {
    const std::string name(Utilities::EnumToString(stat));
    if (icon) icon->SetSprite(RewardItem::LoadPicture("Stat/Icon/" + name));
    const auto* talents = Meta::SaveLoadManager::GetSavable<Meta::Savables::TalentData>();
    // Without saved data the talent counts as rarity 0. The clamp keeps the index within the
    // palette entries used, 0, 2 and 4: rarity 1 takes RarityColors[2].
    const int rarity = std::clamp(talents ? talents->GetRarityIndex(stat) : 0, 0, 2);
    _color = Utilities::ColorPresets::RarityColors[static_cast<std::size_t>(rarity * 2)];
    if (bg) bg->SetColor(Engine::Color(_color.r * 0.5f, _color.g * 0.5f, _color.b * 0.5f, 1));
    if (frame) frame->SetColor(_color);
    if (nameTmp) nameTmp->SetColor(_color);
    // Must follow the choice of _color, which the level text uses.
    UpdateState();
    if (nameTmp) nameTmp->SetText(Language::GetString("Stats/" + name));
}

void TalentItem::UpdateState() {
    if (!levelAmountTmp) return;
    const auto* talents = Meta::SaveLoadManager::GetSavable<Meta::Savables::TalentData>();
    if (talents && talents->IsMaxed(stat)) {
        levelAmountTmp->SetText(Language::GetString("UI/Maxed"));
        levelAmountTmp->SetColor(Engine::Color(0, 1, 0, 1));
        return;
    }
    levelAmountTmp->SetText(
        Language::Format(Language::GetString("UI/LevelX"), talents ? talents->GetStatLevel(stat) : 0));
    levelAmountTmp->SetColor(_color);
}

}  // namespace Mirefold::Kavo2::UI::Menu::Talents
