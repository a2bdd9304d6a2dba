/*
 * Feeds argument lists to ParseBalanceOptions and checks what comes back: either filled options or
 * an error text. One test sets the value options together, one looks at the defaults and the help
 * and version flags, and a parameterised suite pins the exact message for each kind of bad input.
 * No process is started, since the parser takes a plain vector of strings.
 */
#include "Simulation/BalanceOptions.h"
#include "TestNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Mirefold::Kavo2::Simulation::GetBalanceUsage;
using Mirefold::Kavo2::Simulation::ParseBalanceOptions;

TEST(BalanceOptions, EveryOptionIsRead) {
    const auto result = ParseBalanceOptions({"--runs",
                                             "1000",
                                             "--players",
                                             "100",
                                             "--threads",
                                             "8",
                                             "--seed",
                                             "42",
                                             "--save",
                                             "my.json",
                                             "--csv",
                                             "runs.csv",
                                             "--svg",
                                             "chart.svg",
                                             "--content-dir",
                                             "content",
                                             "--remote-config",
                                             "tuning.json",
                                             "--data-dir",
                                             "saves",
                                             "--quiet",
                                             "--report-every",
                                             "50"});
    // Checked first and fatally, because the option values mean little once parsing has failed.
    ASSERT_TRUE(result.IsValid()) << result.error;
    const auto& options = result.options;
    EXPECT_EQ(options.runs, 1000);
    EXPECT_EQ(options.players, 100);
    EXPECT_EQ(options.threads, 8);
    EXPECT_EQ(options.seed, 42u);
    EXPECT_EQ(options.saveFile, "my.json");
    EXPECT_EQ(options.csvFile, "runs.csv");
    EXPECT_EQ(options.svgFile, "chart.svg");
    EXPECT_EQ(options.contentDir, "content");
    EXPECT_EQ(options.remoteConfigFile, "tuning.json");
    EXPECT_EQ(options.dataDir, "saves");
    // The log setting is an optional, and an empty optional does not equal false, so this also
    // proves that --quiet really set it.
    EXPECT_EQ(options.log, false);
    EXPECT_EQ(options.reportEvery, 50);
}

TEST(BalanceOptions, NoArgumentsGiveTheDefaults) {
    const auto result = ParseBalanceOptions({});
    ASSERT_TRUE(result.IsValid());
    EXPECT_EQ(result.options.runs, 100);
    EXPECT_EQ(result.options.players, 1);
    // Left empty rather than given a number, so a caller can tell "not asked for" from an explicit
    // choice. The log setting below works the same way.
    EXPECT_FALSE(result.options.threads.has_value());
    EXPECT_FALSE(result.options.log.has_value());
    EXPECT_FALSE(result.options.help);
    EXPECT_FALSE(result.options.version);
    EXPECT_TRUE(ParseBalanceOptions({"--help"}).options.help);
    EXPECT_TRUE(ParseBalanceOptions({"--version"}).options.version);
    // Ties the usage text to the parser: an option renamed in one place but not the other would
    // show up here.
    EXPECT_NE(GetBalanceUsage().find("--remote-config FILE"), std::string::npos);
    EXPECT_NE(GetBalanceUsage().find("--version"), std::string::npos);
}

// One faulty argument list and the whole message it must produce.
struct BadCase {
    std::vector<std::string> arguments;
    const char* error;
};

class BadBalanceOptions : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadBalanceOptions, AreReportedRatherThanGuessed) {
    const auto result = ParseBalanceOptions(GetParam().arguments);
    // The full text is compared, so any change of wording in the parser has to be made in the
    // cases below as well.
    EXPECT_EQ(result.error, GetParam().error);
}

// A missing value gives the short message, while a wrong one is quoted after "not". Counts start
// at 1 but the seed at 0, so "0" fails for --runs and "-1" for --seed. In "4x" the leading digit
// is not enough: the whole word must be a number. An empty file name counts as no file.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadBalanceOptions,
    ::testing::Values(BadCase{{"--runs"}, "--runs needs a whole number from 1"},
                      BadCase{{"--runs", "0"}, "--runs needs a whole number from 1, not '0'"},
                      BadCase{{"--players", "ten"}, "--players needs a whole number from 1, not 'ten'"},
                      BadCase{{"--threads", "4x"}, "--threads needs a whole number from 1, not '4x'"},
                      BadCase{{"--seed", "-1"}, "--seed needs a whole number from 0, not '-1'"},
                      BadCase{{"--csv", ""}, "--csv needs a file, not ''"},
                      BadCase{{"--frames", "3"}, "unknown option --frames"}),
    Mirefold::TestNames::Field<&BadCase::arguments>);

}  // namespace
