#pragma once

#include "Simulation/RunRecord.h"

#include <span>
#include <string>
#include <vector>

namespace Mirefold::Kavo2::Simulation {

/// The balancing tool's table of runs: one comma-separated row per simulated run, with a header
/// row, numbers in their shortest exact form (a double reads back to the same value).
class BalanceCsv {
public:
    BalanceCsv() = delete;

    /// The column names, in order.
    static const std::vector<std::string>& GetColumns();
    /// The header row, without line end.
    static std::string Header();
    /// The row of `record`, without line end.
    static std::string Row(const RunRecord& record);
    /// Writes the header and one row per record (players after each other, runs in order).
    /// False, with `error` set, when the file cannot be written.
    static bool Write(const std::string& path, std::span<const std::vector<RunRecord>> players,
                      std::string& error);
};

}  // namespace Mirefold::Kavo2::Simulation
