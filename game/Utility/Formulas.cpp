/*
 * Holds the arithmetic for item and talent power, upgrade costs, stage difficulty and summon
 * progress. The functions keep no changing state; they combine their arguments with constant
 * tables, two of which are turned into cumulative products on first use. Owned power builds on the
 * upgrade cost, and the summon functions all build on GetSummonLevel. Cost arithmetic wraps at 32
 * bits, while power values are doubles.
 */
#include "Utility/Formulas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace Mirefold::Utilities {

namespace {
// Each entry is the product of all factors up to and including its own: 2, 3, 4 becomes 2, 6, 24.
template <std::size_t N>
std::array<double, N> RunningProduct(const std::array<double, N>& factors) {
    std::array<double, N> products{};
    double product = 1.0;
    for (std::size_t i = 0; i < N; ++i) {
        product *= factors[i];
        products[i] = product;
    }
    return products;
}

// Two's-complement wrap-around, as 32-bit game arithmetic does, without undefined behaviour.
std::int32_t WrapMultiply(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
std::int32_t WrapSubtract(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
}  // namespace

const std::array<double, 7>& Formulas::GetCumItemPowerMultipliers() {
    // Computed on the first call and kept, so the returned reference stays valid for later
    // callers.
    static const std::array<double, 7> products = RunningProduct(EquippedItemPowerMultipliers);
    return products;
}

const std::array<double, 21>& Formulas::GetCumTalentPowerMultipliers() {
    static const std::array<double, 21> products = RunningProduct(TalentTierMultipliers);
    return products;
}

double Formulas::GetStageDifficulty(double startingDiff, double increment, int subStage) {
    // Sub-stages of 1 or less give n = 0, a power of 1 and so exactly startingDiff.
    const int n = subStage > 1 ? subStage - 1 : 0;
    // 1.1f to the power n, rounded once to single precision.
    const float power = static_cast<float>(std::pow(static_cast<double>(1.1f), n));
    const float p = power - 1.0f;
    // Sub-stage 2 adds about one increment (0.1 × 10), and sub-stage 3 about 2.1.
    return static_cast<double>(p) * increment * 10.0 + startingDiff;
}

double Formulas::GetEquippedPower(int rarity, int level) {
    // Level 250 gives 1.5 times the rarity's cumulative multiplier. A rarity outside the table
    // makes at() throw, a negative one included, since the cast turns it into a huge index.
    return (static_cast<double>(level) / 500.0 + 1.0) *
           GetCumItemPowerMultipliers().at(static_cast<std::size_t>(rarity));
}

double Formulas::GetOwnedPower(int rarity, int level, std::span<const int> costs) {
    // Level 3 uses the cost at index 2, the step that led to it; level 0 or below counts as one
    // copy.
    const std::int32_t copies = level <= 0 ? 1 : GetUpgradeCost(level - 1, costs);
    const std::int32_t multiplier = OwnedMultipliers.at(static_cast<std::size_t>(rarity));
    // The product wraps as a 32-bit integer before it becomes a double; multiplying as doubles
    // would change results for large costs.
    return static_cast<double>(WrapMultiply(copies, multiplier)) * FlatPowerMultiplier;
}

int Formulas::GetUpgradeCost(int level, std::span<const int> costs) {
    if (level < 0) throw std::invalid_argument("GetUpgradeCost: negative level " + std::to_string(level));
    if (costs.empty()) throw std::invalid_argument("GetUpgradeCost: the cost table is empty");
    const int last = static_cast<int>(costs.size()) - 1;
    const auto lastIndex = static_cast<std::size_t>(last);
    // Past the table's end, the cost goes on in a straight line with the last difference. With
    // costs 2, 4, 7, level 5 starts from 7 and adds (5 - 2) × 3, giving 16.
    std::int32_t cost = costs[static_cast<std::size_t>(std::min(level, last))];
    if (level > last) {
        // The step needs two entries, so a single-entry table only serves level 0.
        if (last == 0) throw std::invalid_argument("GetUpgradeCost: a table of one entry cannot be extended");
        const std::int32_t step = WrapSubtract(costs[lastIndex], costs[lastIndex - 1]);
        cost = WrapAdd(cost, WrapMultiply(level - last, step));
    }
    return cost;
}

double Formulas::GetFlatTalentPower(int count) {
    return TalentPowerMultiplier * static_cast<double>(count) * FlatPowerMultiplier;
}

double Formulas::GetTalentPowerMultiplier(int tier) {
    if (tier < 0) throw std::out_of_range("GetTalentPowerMultiplier: negative tier " + std::to_string(tier));
    const auto& products = GetCumTalentPowerMultipliers();
    // Tiers beyond the table keep the last product, whereas negative ones were refused above.
    return products[static_cast<std::size_t>(std::min(tier, static_cast<int>(products.size()) - 1))];
}

const std::array<double, 7>& Formulas::GetSummonRarityWeights(int itemCount) {
    return SummonRarityWeights[static_cast<std::size_t>(GetSummonLevel(itemCount))];
}

int Formulas::GetSummonLevel(int itemCount) {
    for (std::size_t i = 0; i < SummonXpRequirements.size(); ++i) {
        // The level is the index of the first requirement not yet reached, so the requirements
        // must ascend. A count equal to a requirement already belongs to the next level.
        if (itemCount < SummonXpRequirements[i]) return static_cast<int>(i);
    }
    return MaxSummonLevel;
}

std::pair<int, int> Formulas::GetCurrentSummonXpCounts(int itemCount) {
    const int level = GetSummonLevel(itemCount);
    if (level >= MaxSummonLevel) {
        const std::size_t last = SummonXpRequirements.size() - 1;
        // At the top level both numbers are the width of the last step, so progress reads as full
        // however many more items are added.
        const int span = SummonXpRequirements[last] - SummonXpRequirements[last - 1];
        return {span, span};
    }
    const int required = SummonXpRequirements[static_cast<std::size_t>(level)];
    if (level == 0) return {itemCount, required};
    const int previous = SummonXpRequirements[static_cast<std::size_t>(level - 1)];
    // Progress is counted from the previous requirement: with requirements 100 and 250, a count of
    // 130 gives 30 of 150.
    return {itemCount - previous, required - previous};
}

bool Formulas::IsSummonMaxed(int itemCount) {
    return GetSummonLevel(itemCount) >= MaxSummonLevel;
}

int Formulas::GetCumulativeStage(int stage, int subStage) {
    // Stage 3, sub-stage 25 becomes 30025. Splitting it again gives the same pair only while the
    // sub-stage lies within 0 to 9999 and the stage is not negative.
    return subStage + stage * 10000;
}

std::pair<int, int> Formulas::GetStageAndSubStageFromCumulative(int cumulative) {
    return {cumulative / 10000, cumulative % 10000};
}

}  // namespace Mirefold::Utilities
