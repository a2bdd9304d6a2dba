/*
 * Builds one row per feature from the run at which each player got it, then sorts the rows into
 * unlock order.
 */
#include "Simulation/FeatureUnlockReport.h"

#include "Simulation/ProgressBand.h"
#include "Utility/EnumText.h"

#include <algorithm>

namespace Mirefold::Kavo2::Simulation {

int FeatureUnlockReport::GetUnlockRun(std::span<const RunRecord> runs, Enums::FeatureType feature) {
    for (const RunRecord& record : runs) {
        // Asked before HasFeature: a feature held without having been unlocked by this run was
        // there earlier, which means FromStart when the first record shows it.
        if (record.UnlockedFeature(feature)) return record.run;
        if (record.HasFeature(feature)) return FromStart;
    }
    return Never;
}

FeatureUnlockReport FeatureUnlockReport::Compute(std::span<const std::vector<RunRecord>> players) {
    FeatureUnlockReport report;
    report.players = static_cast<int>(players.size());
    // Reused for each feature; every slot is overwritten before the percentiles are taken.
    std::vector<int> runs(players.size());
    for (const auto feature : Utilities::EnumValues<Enums::FeatureType>()) {
        Row row;
        row.feature = feature;
        for (std::size_t player = 0; player < players.size(); ++player) {
            runs[player] = GetUnlockRun(players[player], feature);
            if (!players[player].empty() && players[player].back().HasFeature(feature)) ++row.unlockedBy;
        }
        if (!runs.empty()) {
            row.p10 = ProgressBand::Percentile(runs, 10);
            row.median = ProgressBand::Percentile(runs, 50);
            row.p90 = ProgressBand::Percentile(runs, 90);
        }
        report.rows.push_back(row);
    }
    // Stability keeps enum order among equal medians, and Never, the largest int, puts features
    // with no median unlock last.
    std::stable_sort(report.rows.begin(), report.rows.end(),
                     [](const Row& a, const Row& b) { return a.median < b.median; });
    return report;
}

}  // namespace Mirefold::Kavo2::Simulation
