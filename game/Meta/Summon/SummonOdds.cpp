/*
 * Turns rows of summon weights into probabilities for display and draws rarities from the same
 * weights. An item count selects its row through Formulas, while a level indexes the table
 * directly.
 */
#include "Meta/Summon/SummonOdds.h"

#include "Utility/Formulas.h"
#include "Utility/Math.h"

#include <algorithm>
#include <span>

namespace Mirefold::Kavo2::Meta::Summon {

using Utilities::Formulas;

namespace {

/// Mirrors the weighted pick: a rarity wins with its weight over the row's sum.
SummonOdds::Chances ToChances(const std::array<double, 7>& weights) {
    SummonOdds::Chances chances{};
    double sum = 0.0;
    for (double weight : weights) sum += weight;
    // A row without weight yields seven zeros instead of a division by zero.
    if (sum <= 0.0) return chances;
    // Weights of 3 and 1 with the rest 0 become 0.75 and 0.25.
    for (std::size_t i = 0; i < weights.size(); ++i) chances[i] = weights[i] / sum;
    return chances;
}

}  // namespace

SummonOdds::Chances SummonOdds::GetChancesAtLevel(int level) {
    const int row = std::clamp(level, 0, static_cast<int>(Formulas::SummonRarityWeights.size()) - 1);
    return ToChances(Formulas::SummonRarityWeights[static_cast<std::size_t>(row)]);
}

SummonOdds::Chances SummonOdds::GetChances(int itemCount) {
    return ToChances(Formulas::GetSummonRarityWeights(itemCount));
}

SummonOdds::Chances SummonOdds::GetNextLevelChances(int itemCount) {
    // Needs no check for the last level: the clamp in GetChancesAtLevel brings the extra step
    // back.
    return GetChancesAtLevel(Formulas::GetSummonLevel(itemCount) + 1);
}

int SummonOdds::DrawRarity(int itemCount) {
    return Utilities::Math::GetWeightedRandom(
        std::span<const double>(Formulas::GetSummonRarityWeights(itemCount)));
}

}  // namespace Mirefold::Kavo2::Meta::Summon
