#pragma once

#include <array>
#include <string>

namespace Mirefold::Kavo2::Simulation {

/// What one simulated run left behind: the outcome and the player's state right after it. A plain
/// value; compare records with ==, never byte for byte (the layout has padding).
struct RunRecord {
    /// The simulated player, from 0.
    int player = 0;
    /// The run's number for its player, from 1.
    int run = 0;
    bool won = false;
    int stage = 0;
    int subStage = 1;
    /// sub-stage + stage * 10000 of the position after the run.
    int cumulativeStage = 1;
    /// Damage-per-hit estimate after the run.
    double dph = 0;
    double totalPower = 0;
    /// Balances after the run's summons.
    double gems = 0;
    double gold = 0;
    /// Talent draws made so far.
    int talentDraws = 0;
    /// Summon level per type (Weapon, Hat, Accessory) as the summon screen shows it, from 1.
    std::array<int, 3> summonLevels{};

    /// "Stage_{0}_{1}" of the position after the run.
    std::string GetStageId() const;

    /// The loaded records' state after run `run` of `player`; `won` as the run decided it.
    static RunRecord Capture(int player, int run, bool won);

    bool operator==(const RunRecord&) const = default;
};

}  // namespace Mirefold::Kavo2::Simulation
