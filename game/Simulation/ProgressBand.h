#pragma once

#include "Simulation/RunRecord.h"

#include <span>
#include <vector>

namespace Mirefold::Kavo2::Simulation {

/// How far a group of simulated players got, per run number: the 10th percentile, the median and
/// the 90th percentile of their cumulative stage after that run.
///
/// Percentiles use the nearest rank: the value at rank ceil(p / 100 * n) of the sorted values
/// (the smallest for p = 0). Every figure is therefore a position some player really held; an
/// interpolated cumulative stage between two chapters (6 and 10001 give 5003.5) would name no
/// stage at all.
struct ProgressBand {
    struct Point {
        /// Run number, from 1.
        int run = 0;
        int p10 = 0;
        int median = 0;
        int p90 = 0;
    };

    std::vector<Point> points;
    /// Players whose runs the band is made of.
    int players = 0;

    /// The nearest-rank `percent` (0..100, clamped) of `values`; 0 for no values. `values` is
    /// reordered.
    static int Percentile(std::span<int> values, double percent);

    /// One point per run number that every player reached, from the players' records (each list
    /// one player's runs in order, run numbers from 1).
    static ProgressBand Compute(std::span<const std::vector<RunRecord>> players);
};

}  // namespace Mirefold::Kavo2::Simulation
