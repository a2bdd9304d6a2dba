/*
 * Fills the odds table for one summon category and then opens it. The number of items summoned
 * determines the level and both columns of chances, so the labels and the percentages come from
 * the same count.
 */
#include "UI/Popups/SummonOddsPopup.h"

#include "Meta/Summon/SummonOdds.h"
#include "Utility/EnumText.h"
#include "Utility/Formulas.h"
#include "Utility/Language.h"
#include "engine/UI/Label.h"

#include <cmath>
#include <cstdio>

namespace Mirefold::Kavo2::UI::Menu::Summon {

using Meta::Summon::SummonOdds;
using Utilities::Formulas;
using Utilities::Language;

std::string SummonOddsPopup::FormatChance(double chance) {
    // Written as a negation so that NaN is caught along with zero and negative chances.
    if (!(chance > 0)) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", chance * 100.0);
    // 0.75 prints as "75.0000" and is trimmed to "75". The decimal point stops the zero stripping,
    // so "100.0000" keeps its own zeros and becomes "100". A chance of 0.0000004 prints as
    // "0.0000", trims to "0" and is then shown as "<0.0001%".
    std::string value(text);
    while (!value.empty() && value.back() == '0') value.pop_back();
    if (!value.empty() && value.back() == '.') value.pop_back();
    // Below the table's precision it still is a chance, not none.
    if (value == "0") value = "<0.0001";
    return value + "%";
}

void SummonOddsPopup::Show(Enums::SummonType type, int itemCount) {
    if (titleTmp)
        titleTmp->SetText(
            Language::Format(Language::GetString("Summon/OddsTitle"),
                             Language::GetString("Summon/" + std::string(Utilities::EnumToString(type)))));
    // The level counts from zero: level 0 is shown as 1 and the next column as 2.
    const int level = Formulas::GetSummonLevel(itemCount);
    const bool maxed = Formulas::IsSummonMaxed(itemCount);
    if (currentLevelTmp)
        currentLevelTmp->SetText(Language::Format(Language::GetString("UI/LevelX"), level + 1));
    if (nextLevelTmp)
        nextLevelTmp->SetText(maxed ? Language::GetString("UI/Maxed")
                                    : Language::Format(Language::GetString("UI/LevelX"), level + 2));
    const SummonOdds::Chances current = SummonOdds::GetChances(itemCount);
    const SummonOdds::Chances next = SummonOdds::GetNextLevelChances(itemCount);
    // Both label arrays are indexed by the table's size, so the table must not have more entries
    // than they do.
    for (std::size_t i = 0; i < current.size(); ++i) {
        if (currentChanceTmps[i]) currentChanceTmps[i]->SetText(FormatChance(current[i]));
        if (nextChanceTmps[i]) nextChanceTmps[i]->SetText(FormatChance(next[i]));
    }
    Open();
}

}  // namespace Mirefold::Kavo2::UI::Menu::Summon
