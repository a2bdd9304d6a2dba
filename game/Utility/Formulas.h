#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <utility>

namespace Mirefold::Utilities {

/// Every progression number that is not in a settings record: item and talent power, upgrade
/// costs, summon levels and odds, sub-stage difficulty and the packing of stage numbers. Static and
/// pure, apart from the two running products built on first use and kept for the program's life.
class Formulas {
public:
    /// The double nearest 1/11; scales every flat power.
    static constexpr double FlatPowerMultiplier = 0.09090909090909091;
    /// Starting value of the items' flat power.
    static constexpr double BaseOwnedItemFlatPower = 100.0;
    /// Starting value of the equipped-items multiplier: 0.8 in single precision, widened.
    static constexpr double BaseEquippedItemPower = static_cast<double>(0.8f);
    /// Flat power per talent draw, before `FlatPowerMultiplier`.
    static constexpr double TalentPowerMultiplier = 33.0;
    /// Gem prices of the small and the large summon.
    static constexpr int MinSummonCost = 50;
    static constexpr int MaxSummonCost = 150;
    /// Items of the small and the large summon; also the bounds of an advert summon.
    static constexpr int MinSummonCount = 11;
    static constexpr int MaxSummonCount = 35;
    /// Factors between stored and displayed flat power and multipliers.
    static constexpr int VisualFlatPowerFactor = 100;
    static constexpr int VisualPowerMultiplierFactor = 100;

    /// By item rarity.
    static constexpr std::array<int, 7> OwnedMultipliers{1, 1, 1, 1, 1, 1, 1};
    /// By item rarity; their running product is an equipped item's base power.
    static constexpr std::array<double, 7> EquippedItemPowerMultipliers{1.05, 1.1, 1.15, 1.15, 1.5, 1.5, 2.0};
    /// By talent tier 0..20; their running product is the talents' power multiplier.
    static constexpr std::array<double, 21> TalentTierMultipliers{
        1.0,  1.1,  1.14, 1.14, 1.1,  1.1,   1.1,   1.135, 1.135, 1.13, 1.13,
        1.11, 1.11, 1.11, 1.11, 1.11, 1.136, 1.133, 1.13,  1.13,  1.19};
    /// Summoned items needed to leave summon level i (0..8); level 9 is the last.
    static constexpr std::array<int, 9> SummonXpRequirements{35,   105,  210,   420,  840,
                                                             2100, 6100, 16100, 36100};
    /// Rarity weights (Common..Artifact) by summon level 0..9; a row need not sum to 100.
    static constexpr std::array<std::array<double, 7>, 10> SummonRarityWeights{{
        {100, 0, 0, 0, 0, 0, 0},
        {75, 25, 0, 0, 0, 0, 0},
        {47, 43, 10, 0, 0, 0, 0},
        {20, 55, 23, 2, 0, 0, 0},
        {17.95, 45, 30, 7, 0, 0, 0},
        {17.88, 30, 40, 12, 0.1, 0, 0},
        {17.8399, 23, 35, 24, 0.12, 0, 0.0001},
        {7.6795, 18, 29, 45, 0.24, 0.08, 0.0005},
        {7.358, 10, 22, 60, 0.48, 0.16, 0.002},
        {7.21, 9.5, 12, 70, 0.96, 0.32, 0.01},
    }};
    /// The summon level of a player who has summoned every required item.
    static constexpr int MaxSummonLevel = 9;

    /// Difficulty of a sub-stage: (1.1^max(subStage - 1, 0) - 1, in single precision) * increment *
    /// 10 + startingDiff, in double precision. Sub-stages 0 and 1 give exactly `startingDiff`.
    static double GetStageDifficulty(double startingDiff, double increment, int subStage);

    /// (level / 500 + 1) * the running product of the equipped multipliers up to `rarity`.
    /// Throws `std::out_of_range` for a rarity outside 0..6.
    static double GetEquippedPower(int rarity, int level);

    /// Flat power an owned item adds: the copies its level has passed (1 at level 0) times its
    /// rarity's owned multiplier, times `FlatPowerMultiplier`. `costs` is the upgrade-cost table.
    static double GetOwnedPower(int rarity, int level, std::span<const int> costs);

    /// Copies needed to upgrade from `level`: the table's entry, extended linearly past its end by
    /// the last step. 32-bit arithmetic. Throws `std::invalid_argument` for a negative level, an
    /// empty table, or a level past the end of a table of one entry.
    static int GetUpgradeCost(int level, std::span<const int> costs);

    /// Flat power of `count` talent draws: 33 * count * `FlatPowerMultiplier`.
    static double GetFlatTalentPower(int count);

    /// The running product of the tier multipliers up to `tier`; tiers past 20 keep tier 20's
    /// value. Throws `std::out_of_range` for a negative tier.
    static double GetTalentPowerMultiplier(int tier);

    /// The rarity weights of the summon level reached after `itemCount` summoned items. The row is
    /// the table's own (static storage).
    static const std::array<double, 7>& GetSummonRarityWeights(int itemCount);

    /// The first level whose requirement `itemCount` is below; `MaxSummonLevel` when none is.
    static int GetSummonLevel(int itemCount);

    /// Progress within the current summon level as (current, required). At the last level, where
    /// no further requirement exists, the bar reads full: the last level's span twice.
    static std::pair<int, int> GetCurrentSummonXpCounts(int itemCount);

    /// Whether the summon level is the last one.
    static bool IsSummonMaxed(int itemCount);

    /// subStage + stage * 10000.
    static int GetCumulativeStage(int stage, int subStage);

    /// (cumulative / 10000, cumulative % 10000), truncating.
    static std::pair<int, int> GetStageAndSubStageFromCumulative(int cumulative);

private:
    static const std::array<double, 7>& GetCumItemPowerMultipliers();
    static const std::array<double, 21>& GetCumTalentPowerMultipliers();
};

}  // namespace Mirefold::Utilities
