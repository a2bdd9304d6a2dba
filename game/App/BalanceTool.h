#pragma once

#include "Simulation/BalanceOptions.h"

#include <filesystem>
#include <ostream>

namespace Mirefold::Kavo2::App {

/// The designers' balancing tool behind `kavo2-balance`: starts the game's content and remote
/// overrides through the game's own start-up (`Boot`, in an engine context of its own), simulates
/// the players (`PlayerPool`), prints the outcome and the progress table and writes the CSV and
/// the SVG chart that were asked for. Call it on a thread without an engine context; its own ends
/// before the players play.
using Simulation::BalanceOptions;

class BalanceTool {
public:
    /// `executablePath` locates the shipped content when no content folder is given.
    BalanceTool(BalanceOptions options, std::filesystem::path executablePath);

    /// The process exit code: 0 when everything asked for was simulated and written; 1 when the
    /// simulation or an output file failed; 2 when the input cannot be used (content, remote
    /// configuration or start save). Reports go to `out`, problems to `err`.
    int Run(std::ostream& out, std::ostream& err);

private:
    BalanceOptions _options;
    std::filesystem::path _executablePath;
};

}  // namespace Mirefold::Kavo2::App
