/*
 * Builds a popup with a two-column grid of lifetime figures and fills it from the saved statistics
 * record. The registered builder lays out one cell per figure, writes the translated titles and
 * leaves the value labels empty, keeping a pointer to each in the popup. Opening the popup then
 * formats the current numbers into those labels. The order of the Figure enumerators ties it all
 * together: it gives the order of the cells, the index of each value label and the position of
 * each element name.
 */
#include "UI/Menu/Settings/StatisticsPopup.h"

#include "Meta/Savables/StatisticsData.h"
#include "Meta/SaveLoadManager.h"
#include "UI/UIStyle.h"
#include "Utility/Language.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Templates.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Label.h"
#include "engine/UI/Layout.h"
#include "engine/UI/UIBuilder.h"

#include <string>

namespace Mirefold::Kavo2::UI::Menu::Settings {

using Engine::UI::Alignment;
using Engine::UI::RectTransform;
using Meta::Savables::StatisticsData;
using Utilities::Language;
using TextStyle = UIStyle::TextStyle;

namespace {

// The cases name each enumerator and there is no default, so a compiler that checks switches can
// point out a new figure without a title. BestEndlessDepth and Count both leave the switch and
// share the return below it, which gives every path a result.
std::string FigureTitle(StatisticsPopup::Figure figure) {
    using F = StatisticsPopup::Figure;
    switch (figure) {
        case F::RunsPlayed:
            return Language::GetString("Statistics/RunsPlayed");
        case F::RunsWon:
            return Language::GetString("Statistics/RunsWon");
        case F::Kills:
            return Language::GetString("Statistics/Kills");
        case F::BestCombo:
            return Language::GetString("Statistics/BestCombo");
        case F::BossesBeaten:
            return Language::GetString("Statistics/BossesBeaten");
        case F::Summons:
            return Language::GetString("Statistics/Summons");
        case F::TimePlayed:
            return Language::GetString("Statistics/TimePlayed");
        case F::BestEndlessDepth:
        case F::Count:
            break;
    }
    return Language::GetString("Statistics/BestEndlessDepth");
}

// The grid's area is worked out from these two sizes, so changing one resizes the cells and the
// space around them together.
constexpr float CellWidth = 520;
constexpr float CellHeight = 120;

// Runs on the root object of a new popup. The RectTransform is added first, then the popup
// component that the layout helper works on. Titles are looked up here, once per build, while the
// values wait for Refresh.
void BuildStatisticsPopup(Engine::SceneObject& root) {
    root.AddComponent<RectTransform>();
    auto& popup = root.AddComponent<StatisticsPopup>();
    UIStyle::PopupLook look;
    look.size = {1180, 0};
    look.title = Language::GetString("Statistics/Title");
    look.fitToBody = true;
    const UIStyle::PopupParts parts = UIStyle::LayoutPopup(popup, look);
    parts.frame->SetAnchoredPosition({0, -64});
    // Room for two columns and four rows with their gaps: 2 * 520 + 24 = 1064 wide and 4 * 120 + 3
    // * 16 = 528 high. The eight figures fill it exactly; a ninth would need a fifth row and a
    // larger height here. The gaps repeat the cell spacing set below, so both have to change
    // together.
    RectTransform& grid =
        UIStyle::Place(*parts.body, "Figures", {0.5f, 0.5f}, {2 * CellWidth + 24, 4 * CellHeight + 3 * 16});
    auto& cells = grid.GetSceneObject()->AddComponent<Engine::UI::GridLayout>();
    cells.SetCellSize({CellWidth, CellHeight});
    cells.SetCellSpacing({24, 16});
    cells.SetConstraint(Engine::UI::GridLayout::Constraint::FixedColumnCount, 2);
    cells.SetChildAlignment(Alignment::UpperCenter);
    for (std::size_t i = 0; i < StatisticsPopup::FigureCount; ++i) {
        const auto figure = static_cast<StatisticsPopup::Figure>(i);
        RectTransform& cell = UIStyle::Place(grid, std::string(StatisticsPopup::GetFigureName(figure)),
                                             {0.5f, 0.5f}, {CellWidth, CellHeight});
        UIStyle::AddPanel(UIStyle::Fill(cell, "Back"), true).SetRaycastTarget(false);
        // The text is 48 narrower than the cell and starts 24 in, which leaves a margin of 24 on
        // both sides: 520 - 48 = 472. Long translations shrink to fit this width.
        UIStyle::AddText(UIStyle::Place(cell, "Name", {0, 1}, {CellWidth - 48, 44}, {24, -12}),
                         FigureTitle(figure), TextStyle::Light, Alignment::MiddleLeft)
            .SetShrinkToFit(true, 18);
        Engine::UI::Label& value =
            UIStyle::AddText(UIStyle::Place(cell, "Value", {0, 0}, {CellWidth - 48, 60}, {24, 10}), "",
                             TextStyle::Number, Alignment::MiddleLeft);
        value.SetFontSize(50);
        value.SetColor(UIStyle::Gold);
        value.SetShrinkToFit(true, 20);
        // Stored under the figure's own index, because Refresh finds the label for a figure by
        // that index alone. The popup only points to the label.
        popup.valueTmps[i] = &value;
    }
    RectTransform& note = UIStyle::Place(*parts.body, "Note", {0.5f, 0.5f}, {2 * CellWidth, 44});
    UIStyle::AddText(note, Language::GetString("Statistics/Note"), TextStyle::Caption)
        .SetShrinkToFit(true, 16);
}

}  // namespace

// The names must stand in the order of the enumerators, as the value is used directly as the
// index. Kills has the value 2 and gives the third name; Count has the value 8, is past the end
// and gives an empty view.
std::string_view StatisticsPopup::GetFigureName(Figure figure) {
    static constexpr std::array<std::string_view, FigureCount> Names = {
        "RunsPlayed",   "RunsWon", "Kills",      "BestCombo",
        "BossesBeaten", "Summons", "TimePlayed", "BestEndlessDepth"};
    const auto index = static_cast<std::size_t>(figure);
    return index < Names.size() ? Names[index] : std::string_view{};
}

// Counts go through the language's number format and the played time through its duration format.
// As in FigureTitle, Count is treated like BestEndlessDepth.
std::string StatisticsPopup::FormatFigure(const StatisticsData& statistics, Figure figure) {
    switch (figure) {
        case Figure::RunsPlayed:
            return Language::FormatNumber(statistics.GetRunsPlayed(), 2);
        case Figure::RunsWon:
            return Language::FormatNumber(statistics.GetRunsWon(), 2);
        case Figure::Kills:
            return Language::FormatNumber(statistics.GetKills(), 2);
        case Figure::BestCombo:
            return Language::FormatNumber(statistics.GetBestCombo(), 2);
        case Figure::BossesBeaten:
            return Language::FormatNumber(statistics.GetBossesBeaten(), 2);
        case Figure::Summons:
            return Language::FormatNumber(statistics.GetSummons(), 2);
        case Figure::TimePlayed:
            return Language::GetShortRemainingTimeString(statistics.GetTimePlayed());
        case Figure::BestEndlessDepth:
        case Figure::Count:
            break;
    }
    return Language::FormatNumber(statistics.GetBestEndlessDepth(), 2);
}

// The labels are empty after building, so they are filled before the base class opens the popup.
void StatisticsPopup::Open() {
    Refresh();
    CustomPopup::Open();
}

// Can be called again at any time to show newer numbers, since it rewrites the text of each label
// present. Without a saved record the figures come from a default-constructed one, which lives on
// the stack and is therefore used only within this call.
void StatisticsPopup::Refresh() {
    const StatisticsData fresh;
    const StatisticsData* saved = Meta::SaveLoadManager::GetSavable<StatisticsData>();
    const StatisticsData& statistics = saved ? *saved : fresh;
    for (std::size_t i = 0; i < FigureCount; ++i)
        if (valueTmps[i]) valueTmps[i]->SetText(FormatFigure(statistics, static_cast<Figure>(i)));
}

// Has to run before a popup is requested by TemplatePath, because the path only leads to the
// builder once it is registered.
void StatisticsPopup::RegisterTemplate() {
    Engine::Templates::Register(std::string(TemplatePath), BuildStatisticsPopup);
}

}  // namespace Mirefold::Kavo2::UI::Menu::Settings
