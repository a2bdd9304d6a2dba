// Whole launches replayed against the event traces kept in tests/fixtures/traces: the same seed,
// save and options must notify the same events with the same values, to the byte. A change that
// alters a run on purpose records them again (scripts/record-traces).
#include "App/GameHost.h"
#include "App/LaunchOptions.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Mirefold::Kavo2::App::GameHost;
using Mirefold::Kavo2::App::ParseLaunchOptions;

// Found next to the source content folder, so the tests can be run from any directory. The macro
// must not end in a slash, or parent_path() would only strip the slash.
fs::path TraceFolder() {
    return fs::path(KAVO2_SOURCE_CONTENT_DIR).parent_path() / "tests" / "fixtures" / "traces";
}

// Binary mode keeps line ends as they are, since the traces are compared byte by byte. A missing
// file reads as empty.
std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// One line of launches.txt: the name also names the .jsonl trace, and the options go to the game's
// own parser as written.
struct RecordedLaunch {
    std::string name;
    std::vector<std::string> options;
};

// GoogleTest finds this by its name and parameter type and prints the launch by name in its
// messages.
void PrintTo(const RecordedLaunch& launch, std::ostream* out) {
    *out << launch.name;
}

// launches.txt: a trace's name and the game's options per line; '#' starts a comment line.
std::vector<RecordedLaunch> ReadLaunches() {
    std::vector<RecordedLaunch> launches;
    std::istringstream lines(ReadFile(TraceFolder() / "launches.txt"));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        RecordedLaunch launch;
        // A blank line has no first word, so the read fails and the line is skipped like a
        // comment.
        if (!(words >> launch.name) || launch.name.starts_with('#')) continue;
        // Options are split at white space, quotes included, so one option cannot contain a space.
        for (std::string word; words >> word;) launch.options.push_back(word);
        launches.push_back(std::move(launch));
    }
    return launches;
}

// The first line where two traces part, for a readable failure.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
    std::istringstream a(expected);
    std::istringstream b(actual);
    std::string lineA;
    std::string lineB;
    for (int number = 1;; ++number) {
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreB = static_cast<bool>(std::getline(b, lineB));
        // Both traces ran out with no differing line, yet they were unequal. What is left is
        // something getline hides, such as a missing last newline.
        if (!moreA && !moreB) return "the line ends differ";
        // A trace that stops early differs at the first line it lacks, which is shown as "(end)".
        if (!moreA || !moreB || lineA != lineB) {
            return "line " + std::to_string(number) + "\n  recorded: " + (moreA ? lineA : "(end)") +
                   "\n  now:      " + (moreB ? lineB : "(end)");
        }
    }
}

class GameHostTraceTest : public ::testing::TestWithParam<RecordedLaunch> {
protected:
    void SetUp() override {
        // A folder of its own: the same test may run at once from another build.
        std::string pattern = (fs::temp_directory_path() / "kavo2-trace-XXXXXX").string();
        // mkdtemp replaces the X's in the string itself, so the pattern must be a writable string
        // and holds the real path afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _folder = pattern;
        fs::create_directories(_folder / "data");
    }
    void TearDown() override {
        // Still empty if SetUp failed to make the folder, as TearDown runs even then.
        if (!_folder.empty()) fs::remove_all(_folder);
    }

    fs::path _folder;
};

}  // namespace

// Checks the list itself, so a launch added without its trace is reported by name. The minimum
// count catches a launches.txt that was not found, which would read as no launches.
TEST(GameHostTraceLaunches, EveryRecordedLaunchHasItsTrace) {
    const std::vector<RecordedLaunch> launches = ReadLaunches();
    ASSERT_GE(launches.size(), 3u);
    for (const RecordedLaunch& launch : launches)
        EXPECT_TRUE(fs::is_regular_file(TraceFolder() / (launch.name + ".jsonl"))) << launch.name;
}

TEST_P(GameHostTraceTest, ALaunchOnAFreshSaveTracesExactlyAsRecorded) {
    const RecordedLaunch& launch = GetParam();
    std::vector<std::string> arguments{"--headless", "--data-dir", (_folder / "data").string(),
                                       "--trace-events", (_folder / "trace.jsonl").string()};
    // The recorded options come after the fixed ones, so a line in launches.txt needs to give only
    // what is special to its launch.
    arguments.insert(arguments.end(), launch.options.begin(), launch.options.end());
    auto parsed = ParseLaunchOptions(arguments);
    ASSERT_TRUE(parsed.IsValid()) << parsed.error;
    ASSERT_EQ(GameHost(parsed.options, "kavo2").Run(), 0);

    const std::string recorded = ReadFile(TraceFolder() / (launch.name + ".jsonl"));
    const std::string traced = ReadFile(_folder / "trace.jsonl");
    // A missing recording reads as empty and would otherwise look like a mere difference in the
    // trace.
    ASSERT_FALSE(recorded.empty());
    // The comparison is made inside EXPECT_TRUE, so a failure prints the first differing line and
    // not both whole traces.
    EXPECT_TRUE(recorded == traced) << launch.name << " parts from its recorded trace at "
                                    << FirstDifference(recorded, traced);
}

INSTANTIATE_TEST_SUITE_P(Recorded, GameHostTraceTest, ::testing::ValuesIn(ReadLaunches()),
                         [](const ::testing::TestParamInfo<RecordedLaunch>& info) {
                             // Test names may hold only letters, digits and underscores, so "a-b"
                             // becomes "a_b". Two launches whose names become the same this way
                             // would clash, as the names must be unique.
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 // The cast is needed because isalnum is undefined for negative
                                 // values, which a plain char can have.
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });
