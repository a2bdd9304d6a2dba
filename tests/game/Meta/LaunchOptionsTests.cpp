/*
 * Tests the parsing of command line arguments into launch options. A parse gives either valid
 * options, with defaults for whatever was not named, or an error text that quotes the offending
 * argument.
 */
#include "Meta/LaunchOptions.h"

#include <gtest/gtest.h>

using Mirefold::Kavo2::Meta::ParseLaunchOptions;

TEST(LaunchOptions, APlainLaunchUsesTheDefaults) {
    const auto result = ParseLaunchOptions({});
    ASSERT_TRUE(result.IsValid());
    EXPECT_FALSE(result.options.headless);
    EXPECT_EQ(result.options.windowWidth, 1280);
    EXPECT_EQ(result.options.windowHeight, 720);
    // Zero is the value when no frame count was given. The seed is an optional instead, so a
    // launch without one can be told from a launch with seed 0.
    EXPECT_EQ(result.options.frames, 0);
    EXPECT_FALSE(result.options.seed.has_value());
}

TEST(LaunchOptions, ValuesAreReadInBothSpellings) {
    // A value may follow its option as the next argument or after an equals sign. Plain switches
    // such as --headless take none.
    const auto result = ParseLaunchOptions({"--headless", "--frames", "120", "--seed=7", "--size", "800x600",
                                            "--trace-events", "trace.jsonl", "--data-dir=/tmp/k", "--fullscreen"});
    ASSERT_TRUE(result.IsValid()) << result.error;
    EXPECT_TRUE(result.options.headless);
    EXPECT_TRUE(result.options.fullscreen);
    EXPECT_EQ(result.options.frames, 120);
    EXPECT_EQ(result.options.seed, 7u);
    EXPECT_EQ(result.options.windowWidth, 800);
    EXPECT_EQ(result.options.windowHeight, 600);
    EXPECT_EQ(result.options.traceEventsFile, "trace.jsonl");
    EXPECT_EQ(result.options.dataDir, "/tmp/k");
}

TEST(LaunchOptions, BadCommandLinesAreRefusedWithTheReason) {
    // The texts are compared word for word, so rewording a message means changing this table.
    // 10x10 is well formed but still refused, 12abc shows that a number must use up the whole
    // text, and a switch given a value is reported as unknown, value included.
    const struct {
        std::vector<std::string> arguments;
        std::string reason;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--frames"}, "option '--frames' needs a value"},
        {{"--frames", "ten"}, "invalid value 'ten' for option '--frames'"},
        {{"--frames", "-3"}, "invalid value '-3' for option '--frames'"},
        {{"--size", "1280"}, "invalid value '1280' for option '--size'"},
        {{"--size", "10x10"}, "invalid value '10x10' for option '--size'"},
        {{"--seed", "12abc"}, "invalid value '12abc' for option '--seed'"},
        {{"--data-dir="}, "invalid value '' for option '--data-dir'"},
        {{"--headless=yes"}, "unknown option '--headless=yes'"},
    };
    for (const auto& c : cases) {
        const auto result = ParseLaunchOptions(c.arguments);
        EXPECT_EQ(result.error, c.reason) << c.arguments[0];
    }
}
