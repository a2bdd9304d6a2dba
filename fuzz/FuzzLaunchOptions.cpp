// The command line: the bytes are the arguments, separated by NUL bytes.

#include "App/LaunchOptions.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Starts with one empty argument, so back() is valid from the first byte and empty input still
    // gives a one-element list; the bytes a, NUL, NUL, b give "a", "" and "b".
    std::vector<std::string> arguments(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            arguments.emplace_back();
        } else {
            arguments.back() += static_cast<char>(data[i]);
        }
    }
    const auto parsed = Mirefold::Kavo2::App::ParseLaunchOptions(arguments);
    if (parsed.IsValid() && parsed.options.help) (void)Mirefold::Kavo2::App::GetLaunchOptionsUsage();
    return 0;
}
