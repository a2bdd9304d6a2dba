#include "UI/Popups/DailyLoginPopup.h"

#include "Meta/Savables/DailyLoginData.h"
#include "Meta/SaveLoadManager.h"
#include "UI/Popups/DailyLoginItem.h"
#include "UI/UIStyle.h"
#include "Utility/Language.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Templates.h"
#include "engine/UI/Label.h"

#include <string>

namespace Mirefold::Kavo2::UI::Menu::DailyLogin {

using Engine::UI::RectTransform;
using Meta::Savables::DailyLoginData;
using Utilities::Language;
using TextStyle = UIStyle::TextStyle;

void DailyLoginPopup::Open() {
    CustomPopup::Open();
    auto* data = Meta::SaveLoadManager::GetSavable<DailyLoginData>();
    if (data) data->TryReset();
    if (weekTmp && data) {
        weekTmp->SetText(
            Language::Format(Language::GetString("UI/DailyLoginWeek"), data->GetCurrentWeek() + 1));
    }
    for (std::size_t day = 0; day < items.size(); ++day) {
        if (items[day]) items[day]->Initialize(static_cast<int>(day));
    }
}

namespace {

constexpr float TileSize = 200;
constexpr float TileGap = 24;

void BuildDailyLoginPopup(Engine::SceneObject& root) {
    root.AddComponent<RectTransform>();
    auto& popup = root.AddComponent<DailyLoginPopup>();
    UIStyle::PopupLook look;
    look.size = {1100, 0};
    look.title = Language::GetString("UI/DailyLogin");
    look.fitToBody = true;
    const UIStyle::PopupParts parts = UIStyle::LayoutPopup(popup, look);

    RectTransform& week = UIStyle::Place(*parts.body, "Week", {0.5f, 0.5f}, {900, 56});
    popup.weekTmp = &UIStyle::AddText(week, "", TextStyle::BodyStrong);

    // Four days on the first row, three on the second.
    constexpr float DayLabelHeight = 44;
    constexpr float CellHeight = TileSize + DayLabelHeight;
    RectTransform& days = UIStyle::Place(*parts.body, "Days", {0.5f, 0.5f},
                                         {4 * TileSize + 3 * TileGap, 2 * CellHeight + TileGap});
    for (int day = 0; day < DailyLoginData::MaxDays; ++day) {
        const int row = day / 4;
        const int column = day % 4;
        const int inRow = row == 0 ? 4 : DailyLoginData::MaxDays - 4;
        const float rowWidth = static_cast<float>(inRow) * TileSize + static_cast<float>(inRow - 1) * TileGap;
        const float x = -rowWidth / 2 + TileSize / 2 + static_cast<float>(column) * (TileSize + TileGap);
        const float y = -static_cast<float>(row) * (CellHeight + TileGap);
        RectTransform& cell =
            UIStyle::Place(days, "Day" + std::to_string(day + 1), {0.5f, 1}, {TileSize, CellHeight}, {x, y});
        auto& tile = UIStyle::RewardTile<DailyLoginItem>(cell, "Tile", TileSize);
        tile.GetRect()->Place({0.5f, 0}, {TileSize, TileSize}, {0, 0});
        RectTransform& label = UIStyle::Place(cell, "Label", {0.5f, 1}, {TileSize, DayLabelHeight});
        tile.dayTmp = &UIStyle::AddText(label, "", TextStyle::BodyStrong);
        tile.textDefaultColor = UIStyle::Muted;
        tile.textHighlightedColor = UIStyle::Primary;
        tile.defaultBg = UIStyle::Picture("Reward/Bg/FEATURE");
        tile.claimedBg = UIStyle::Art("ButtonFlat");
        popup.items.push_back(&tile);
    }

    RectTransform& hint = UIStyle::Place(*parts.body, "Hint", {0.5f, 0.5f}, {900, 56});
    UIStyle::AddText(hint, Language::GetString("UI/DailyLoginHint"), TextStyle::Caption).SetWrap(true);
}

}  // namespace

void DailyLoginPopup::RegisterTemplate() {
    Engine::Templates::Register(std::string(TemplatePath), BuildDailyLoginPopup);
}

}  // namespace Mirefold::Kavo2::UI::Menu::DailyLogin
