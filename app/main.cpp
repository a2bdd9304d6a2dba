/*
 * Turns the command line into options, then either answers at once or hands them to a GameHost,
 * whose Run gives the exit code. Arguments that do not parse end with 2, and help wins over
 * version when both are set.
 */
#include "App/GameHost.h"
#include "App/LaunchOptions.h"
#include "engine/Core/ProgramPath.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    using namespace Mirefold::Kavo2::App;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    LaunchOptionsResult parsed = ParseLaunchOptions(arguments);
    if (!parsed.IsValid()) {
        std::fprintf(stderr, "kavo2: %s\n\n%s", parsed.error.c_str(), GetLaunchOptionsUsage().c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(GetLaunchOptionsUsage().c_str(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        // The two strings are joined at compile time, so KAVO2_VERSION must be a string literal.
        std::puts("kavo2 " KAVO2_VERSION);
        return 0;
    }
    // The content is found from the program's own file, wherever it was started from.
    return GameHost(std::move(parsed.options),
                    Mirefold::Engine::ProgramPath::Get(argc > 0 ? argv[0] : "kavo2"))
        .Run();
}
