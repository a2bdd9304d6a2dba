// kavo2-balance: the designers' balancing tool (see `--help`).

#include "App/BalanceTool.h"
#include "Simulation/BalanceOptions.h"
#include "engine/Core/ProgramPath.h"

#include <iostream>
#include <string>
#include <vector>

// Turns the command line into options and hands them to BalanceTool, whose Run supplies the exit
// code. Invalid options end with 2 before the tool is built. A version request ends with 0, unless
// help was asked for too, which goes to the tool.
int main(int argc, char** argv) {
    using namespace Mirefold::Kavo2::Simulation;
    using Mirefold::Kavo2::App::BalanceTool;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    BalanceOptionsResult parsed = ParseBalanceOptions(arguments);
    if (!parsed.IsValid()) {
        std::cerr << "kavo2-balance: " << parsed.error << "\n(see kavo2-balance --help)\n";
        return 2;
    }
    if (parsed.options.version && !parsed.options.help) {
        std::cout << "kavo2-balance " KAVO2_VERSION "\n";
        return 0;
    }
    BalanceTool tool(std::move(parsed.options),
                     Mirefold::Engine::ProgramPath::Get(argc > 0 ? argv[0] : "kavo2-balance"));
    return tool.Run(std::cout, std::cerr);
}
