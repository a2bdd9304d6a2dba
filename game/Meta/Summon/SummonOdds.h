#pragma once

#include <array>
#include <cstddef>

namespace Mirefold::Kavo2::Meta::Summon {

/// The chance of each item rarity in a summon, disclosed to the player before they buy one. The
/// table is the one the draw reads (`Formulas::SummonRarityWeights`), and `DrawRarity` is the draw
/// itself, so what the screen shows is what the summons do.
class SummonOdds {
public:
    SummonOdds() = delete;

    /// Chances by `ItemRarity` (Common..Artifact), each in [0, 1], summing to 1.
    using Chances = std::array<double, 7>;

    /// Chances at the summon level `level` (0-based, as `Formulas::GetSummonLevel`); levels past
    /// the last read the last row, below 0 the first.
    static Chances GetChancesAtLevel(int level);
    /// Chances of the next item summoned after `itemCount` items of a type.
    static Chances GetChances(int itemCount);
    /// Chances one summon level above the one `itemCount` items reach (the last level's own when
    /// maxed).
    static Chances GetNextLevelChances(int itemCount);
    /// The rarity of the next item summoned after `itemCount` items, drawn with the odds above:
    /// -1 only for a row without weight.
    static int DrawRarity(int itemCount);
};

}  // namespace Mirefold::Kavo2::Meta::Summon
