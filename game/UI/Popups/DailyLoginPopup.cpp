/*
 * Builds the login calendar's layout as a template and fills it with the current week on opening.
 * The builder creates empty labels and one tile per day, storing them in the popup; Open then
 * brings the saved week up to date and initializes the tiles from it. The link between the two
 * halves is the order of items, where the index is the day counted from 0.
 */
#include "UI/Popups/DailyLoginPopup.h"

#include "Meta/Savables/DailyLoginData.h"
#include "Meta/SaveLoadManager.h"
#include "UI/Popups/DailyLoginItem.h"
#include "UI/UIStyle.h"
#include "Utility/Language.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Templates.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Label.h"
#include "engine/UI/UIBuilder.h"

#include <string>

namespace Mirefold::Kavo2::UI::Menu::DailyLogin {

using Engine::UI::RectTransform;
using Meta::Savables::DailyLoginData;
using Utilities::Language;
using TextStyle = UIStyle::TextStyle;

void DailyLoginPopup::Open() {
    CustomPopup::Open();
    auto* data = Meta::SaveLoadManager::GetSavable<DailyLoginData>();
    // Comes before the week label and the tiles are filled, since both read the data it may
    // change; later, they would show the old week until the next opening.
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

constexpr float TileSize = 164;
constexpr float TileGap = 18;

void BuildDailyLoginPopup(Engine::SceneObject& root) {
    root.AddComponent<RectTransform>();
    auto& popup = root.AddComponent<DailyLoginPopup>();
    UIStyle::PopupLook look;
    look.size = {1340, 0};
    look.title = Language::GetString("UI/DailyLoginTitle");
    look.fitToBody = true;
    const UIStyle::PopupParts parts = UIStyle::LayoutPopup(popup, look);

    RectTransform& week = UIStyle::Place(*parts.body, "Week", {0.5f, 0.5f}, {900, 56});
    popup.weekTmp = &UIStyle::AddText(week, "", TextStyle::BodyStrong);

    // The week on one row, so the calendar stays clear of the top bar on every screen shape.
    constexpr float DayLabelHeight = 44;
    constexpr float CellHeight = TileSize + DayLabelHeight;
    // With seven days this is 7 * 164 + 6 * 18 = 1256, which fits the popup's width of 1340. A
    // larger tile or gap has to be checked against that width.
    constexpr float RowWidth = DailyLoginData::MaxDays * TileSize + (DailyLoginData::MaxDays - 1) * TileGap;
    RectTransform& days = UIStyle::Place(*parts.body, "Days", {0.5f, 0.5f}, {RowWidth, CellHeight + 12});
    for (int day = 0; day < DailyLoginData::MaxDays; ++day) {
        // Gives the tile centre measured from the middle of the row. For seven days, day 0 lies at
        // -628 + 82 = -546, each further day is 182 to the right, and day 6 ends at 546.
        const float x = -RowWidth / 2 + TileSize / 2 + static_cast<float>(day) * (TileSize + TileGap);
        RectTransform& cell =
            UIStyle::Place(days, "Day" + std::to_string(day + 1), {0.5f, 1}, {TileSize, CellHeight}, {x, 0});
        auto& tile = UIStyle::RewardTile<DailyLoginItem>(cell, "Tile", TileSize);
        // The tile fills the lower 164 of the 208 high cell, which leaves the upper 44 for the day
        // label.
        tile.GetRect()->Place({0.5f, 0}, {TileSize, TileSize}, {0, 0});
        // The claimed mark in the top corner keeps the amount readable; the claimable day's light
        // is a rim around the tile rather than a veil over it.
        if (tile.check) {
            tile.check->GetRect()->Place({1, 1}, {TileSize * 0.3f, TileSize * 0.3f},
                                         {-TileSize * 0.04f, -TileSize * 0.04f});
        }
        if (tile.highlight) {
            RectTransform& light = *tile.highlight->GetRect();
            // Negative padding lets the light reach 10 units beyond the tile on each side, and
            // sibling index 0 draws it behind the tile's other children, so just the rim is seen.
            light.Stretch(Engine::UI::Padding::All(-10));
            light.GetSceneObject()->GetTransform().SetSiblingIndex(0);
            // White would vanish on the calendar's light panel: the rim shows in the day's colour.
            Engine::UI::AddImage(UIStyle::Fill(light, "Rim"), UIStyle::Art("Highlight"), UIStyle::Primary)
                .SetRaycastTarget(false);
        }
        RectTransform& label = UIStyle::Place(cell, "Label", {0.5f, 1}, {TileSize, DayLabelHeight});
        tile.dayTmp = &UIStyle::AddText(label, "", TextStyle::BodyStrong);
        // These colours and sprites are read when Open initializes the tile, so setting them after
        // its creation is early enough.
        tile.textDefaultColor = UIStyle::Muted;
        tile.textHighlightedColor = UIStyle::Primary;
        tile.defaultBg = UIStyle::Picture("Reward/Bg/FEATURE");
        tile.claimedBg = UIStyle::Art("ButtonFlat");
        // Appended in day order, because Open passes the index on as the day.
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
