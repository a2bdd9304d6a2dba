/*
 * Turns the players' run lists into percentile points: for each run, Compute gathers one
 * cumulative stage per player into a scratch vector, from which Percentile picks three ranks.
 */
#include "Simulation/ProgressBand.h"

#include <algorithm>
#include <cmath>

namespace Mirefold::Kavo2::Simulation {

int ProgressBand::Percentile(std::span<int> values, double percent) {
    if (values.empty()) return 0;
    const double p = std::clamp(percent, 0.0, 100.0);
    const auto count = static_cast<double>(values.size());
    // p * count is a whole number for whole percents, so 10 % of 10 values is exactly rank 1.
    auto rank = static_cast<std::size_t>(std::ceil(p * count / 100.0));
    // A percent of 0 gives rank 0, which is lifted to 1 so that rank - 1 cannot wrap; 3 values at
    // 50 % give ceil(1.5), rank 2.
    rank = std::clamp<std::size_t>(rank, 1, values.size());
    const auto nth = values.begin() + static_cast<std::ptrdiff_t>(rank - 1);
    std::nth_element(values.begin(), nth, values.end());
    return *nth;
}

ProgressBand ProgressBand::Compute(std::span<const std::vector<RunRecord>> players) {
    ProgressBand band;
    band.players = static_cast<int>(players.size());
    if (players.empty()) return band;
    // The shortest list sets the number of points, so the index by run below stays inside every
    // list.
    std::size_t runs = players.front().size();
    for (const auto& player : players) runs = std::min(runs, player.size());

    band.points.reserve(runs);
    std::vector<int> values(players.size());
    for (std::size_t run = 0; run < runs; ++run) {
        for (std::size_t player = 0; player < players.size(); ++player) {
            values[player] = players[player][run].cumulativeStage;
        }
        Point point;
        point.run = static_cast<int>(run) + 1;
        point.p10 = Percentile(values, 10);
        // The call before left the values reordered, which a rank does not notice.
        point.median = Percentile(values, 50);
        point.p90 = Percentile(values, 90);
        band.points.push_back(point);
    }
    return band;
}

}  // namespace Mirefold::Kavo2::Simulation
