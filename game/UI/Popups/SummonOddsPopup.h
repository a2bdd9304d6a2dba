#pragma once

#include "Structs/Enums/SummonType.h"
#include "UI/Popups/CustomPopup.h"

#include <array>
#include <string>

namespace Mirefold::Engine::UI {
class Label;
}

namespace Mirefold::Kavo2::UI::Menu::Summon {

/// The odds a summon category discloses before the player pays: for every rarity, its chance at
/// the category's current summon level and at the next one, from the table the summons draw
/// with (`Meta::Summon::SummonOdds`). Kept by the summon screen and opened from each category.
class SummonOddsPopup : public Popups::CustomPopup {
public:
    // Scene data.
    Engine::UI::Label* titleTmp = nullptr;
    /// The level each column shows.
    Engine::UI::Label* currentLevelTmp = nullptr;
    Engine::UI::Label* nextLevelTmp = nullptr;
    /// By `ItemRarity`: the chance at the current level and at the next.
    std::array<Engine::UI::Label*, 7> currentChanceTmps{};
    std::array<Engine::UI::Label*, 7> nextChanceTmps{};

    /// Fills the table for `type` after `itemCount` items summoned, and opens.
    void Show(Enums::SummonType type, int itemCount);

    /// A chance as the table shows it: a percentage with up to four decimals ("17.8399%",
    /// "0.0001%", "75%"), and "-" for none.
    static std::string FormatChance(double chance);
};

}  // namespace Mirefold::Kavo2::UI::Menu::Summon
