// kavo2-balance: the designers' balancing tool (see `--help`).

#include "App/BalanceTool.h"
#include "Simulation/BalanceOptions.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    using namespace Mirefold::Kavo2::Simulation;
    using Mirefold::Kavo2::App::BalanceTool;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    BalanceOptionsResult parsed = ParseBalanceOptions(arguments);
    if (!parsed.IsValid()) {
        std::cerr << "kavo2-balance: " << parsed.error << "\n(see kavo2-balance --help)\n";
        return 2;
    }
    BalanceTool tool(std::move(parsed.options), argc > 0 ? argv[0] : "kavo2-balance");
    return tool.Run(std::cout, std::cerr);
}
