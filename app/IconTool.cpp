// kavo2-icon: writes the game's application icon, for the build (see `--help`).

#include "engine/Art/AppIconArt.h"

#include <charconv>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Goes through the command line once from left to right and writes an icon for each file name, as
// SVG or PNG by its ending. A --size applies to the PNG names behind it, so the order of arguments
// matters. The first error ends the run, and files written before it stay.
constexpr std::string_view Usage = R"(Usage: kavo2-icon [--size N] FILE...

Writes Kavo2's application icon to each FILE: a scalable picture for a name ending in .svg, an
N x N picture for one ending in .png (N of the last --size before it, default 256).
)";

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The number must use up the whole text, so "64px" is refused, as are 0 and 4097. `size` may
// already be overwritten on failure; main exits in that case.
bool TryParseSize(std::string_view text, int& size) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    return error == std::errc() && end == text.data() + text.size() && size >= 1 && size <= 4096;
}

bool WriteSvg(const std::string& path) {
    std::ofstream file(path, std::ios::binary);
    file << Mirefold::Engine::AppIconArt::PaintSvg();
    // Flushing before the test brings out errors that buffering would hide. A file that could not
    // be opened gives false too.
    return static_cast<bool>(file.flush());
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    if (arguments.empty() || arguments[0] == "--help") {
        std::cout << Usage;
        return arguments.empty() ? 2 : 0;
    }
    int size = 256;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string file(arguments[i]);
        if (file == "--size") {
            if (i + 1 >= arguments.size() || !TryParseSize(arguments[i + 1], size)) {
                std::cerr << "kavo2-icon: --size needs a size in pixels\n";
                return 2;
            }
            ++i;
        } else if (EndsWith(file, ".svg")) {
            if (!WriteSvg(file)) {
                std::cerr << "kavo2-icon: cannot write " << file << "\n";
                return 1;
            }
        } else if (EndsWith(file, ".png")) {
            if (!Mirefold::Engine::AppIconArt::Paint(size).TrySavePng(file)) return 1;
        } else {
            std::cerr << "kavo2-icon: " << file << " is neither a .png nor a .svg file\n\n" << Usage;
            return 2;
        }
    }
    return 0;
}
