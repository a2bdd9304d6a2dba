#pragma once

#include "UI/Popups/CustomPopup.h"

#include <array>
#include <string>
#include <string_view>

namespace Mirefold::Engine::UI {
class Label;
}

namespace Mirefold::Kavo2::Meta::Savables {
class StatisticsData;
}

namespace Mirefold::Kavo2::UI::Menu::Settings {

/// The player's lifetime figures from the statistics record: runs played and won, kills, the best
/// combo, bosses beaten, summons, time played in runs and the best endless depth, each under its
/// name, numbers and the duration in the language's formats. Opened from the settings panel as a
/// new copy each time.
class StatisticsPopup final : public Popups::CustomPopup {
public:
    static constexpr std::string_view TemplatePath = "UI/StatisticsPopup";

    enum class Figure {
        RunsPlayed,
        RunsWon,
        Kills,
        BestCombo,
        BossesBeaten,
        Summons,
        TimePlayed,
        BestEndlessDepth,
        Count
    };
    static constexpr std::size_t FigureCount = static_cast<std::size_t>(Figure::Count);

    // Scene data.
    std::array<Engine::UI::Label*, FigureCount> valueTmps{};

    /// The element name of a figure's row ("RunsPlayed").
    static std::string_view GetFigureName(Figure figure);
    /// A figure of `statistics` as it is shown.
    static std::string FormatFigure(const Meta::Savables::StatisticsData& statistics, Figure figure);

    void Open() override;
    void Refresh();

    static void RegisterTemplate();
};

}  // namespace Mirefold::Kavo2::UI::Menu::Settings
