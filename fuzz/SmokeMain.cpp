// A fuzz target without libFuzzer, for the test command: every seed file under the given paths
// once, then random mutations of the seeds until the given seconds are up. Any compiler builds
// it; a crash or a sanitizer report fails the test. `scripts/fuzz` runs the real fuzzers.
//
//     kavo2_smoke_<target> [--seconds S] PATH...

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

// Defined by the fuzz target this main is linked with.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

// Folders are walked recursively; a path that is neither a folder nor a regular file adds nothing,
// which main notices only when no seeds remain.
std::vector<std::string> ReadSeeds(const std::vector<fs::path>& paths) {
    std::vector<fs::path> files;
    for (const auto& path : paths) {
        if (fs::is_directory(path)) {
            for (const auto& entry : fs::recursive_directory_iterator(path)) {
                if (entry.is_regular_file()) files.push_back(entry.path());
            }
        } else if (fs::is_regular_file(path)) {
            files.push_back(path);
        }
    }
    // Directory iteration order is unspecified; sorting makes the generator's indices pick the
    // same seeds on each run.
    std::sort(files.begin(), files.end());
    std::vector<std::string> seeds;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return seeds;
}

/// xorshift64*: the same mutations on every run.
struct Generator {
    // Must not be zero: shifts and xors would keep a zero state at zero forever.
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    std::uint64_t Next() {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 2685821657736338717ull;
    }
    // Yields 0 to n - 1, and 0 for an n of zero, where the modulo would be undefined.
    std::size_t Below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(Next() % n); }
};

// Number limits and structural JSON pieces that bit flips alone would rarely spell: 2147483648 is
// one past the 32-bit signed maximum, 1e400 is past a double's range.
constexpr std::string_view Tokens[] = {"1e400", "-1e400",     "[",          "{",           "]",    "}",
                                       "-1",    "2147483647", "2147483648", "-2147483649", "1e10", "0",
                                       "null",  "\"\"",       "\"..\"",     "9e18",        ",",    ":"};

std::string Mutate(std::string text, Generator& random) {
    const int steps = 1 + static_cast<int>(random.Below(4));
    for (int i = 0; i < steps; ++i) {
        // May equal the size, a valid position for insert, erase and resize but not for the
        // indexing in case 0, hence the clamp there: in a 5-byte text, 5 becomes 4.
        const std::size_t at = random.Below(text.size() + 1);
        switch (random.Below(5)) {
            case 0:
                if (!text.empty())
                    text[std::min(at, text.size() - 1)] ^= static_cast<char>(1u << random.Below(8));
                break;
            case 1:
                text.insert(at, Tokens[random.Below(std::size(Tokens))]);
                break;
            case 2:
                text.erase(at, random.Below(16));
                break;
            case 3:
                // substr returns a copy, so the insert does not read from the buffer it is
                // shifting.
                text.insert(at, text.substr(random.Below(text.size() + 1), random.Below(32)));
                break;
            default:
                text.resize(at);
                break;
        }
    }
    return text;
}

void Run(const std::string& input) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 0.0;
    std::vector<fs::path> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // A trailing --seconds without a value falls through and is taken as a path.
        if (argument == "--seconds" && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else {
            paths.emplace_back(argument);
        }
    }
    const std::vector<std::string> seeds = ReadSeeds(paths);
    // The mutation loop picks from the seeds by index, so it needs at least one.
    if (seeds.empty()) {
        std::fprintf(stderr, "no seed files under the given paths\n");
        return 2;
    }
    for (const auto& seed : seeds) Run(seed);
    Generator random;
    long runs = static_cast<long>(seeds.size());
    // The time starts after the seeds have run; with the default of 0 seconds nothing is mutated.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        Run(Mutate(seeds[random.Below(seeds.size())], random));
        ++runs;
    }
    std::printf("%ld inputs, %zu seeds, no finding\n", runs, seeds.size());
    return 0;
}
