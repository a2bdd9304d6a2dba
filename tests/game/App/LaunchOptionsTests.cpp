/*
 * Feeds argument lists to ParseLaunchOptions and checks either the options it fills in or the
 * exact error text it returns. A result is a pair of options and error, and the tests for accepted
 * lines assert IsValid first so that a refusal shows its reason. Values are checked on their own
 * before options are checked against each other, and some options imply others, such as a stage
 * implying a run. The usage text is held against the same option names, so help and parser stay in
 * step.
 */
#include "App/LaunchOptions.h"

#include <gtest/gtest.h>

using Mirefold::Kavo2::App::ParseLaunchOptions;

TEST(LaunchOptions, APlainLaunchUsesTheDefaults) {
    const auto result = ParseLaunchOptions({});
    ASSERT_TRUE(result.IsValid());
    EXPECT_FALSE(result.options.headless);
    EXPECT_EQ(result.options.windowWidth, 1280);
    EXPECT_EQ(result.options.windowHeight, 720);
    EXPECT_EQ(result.options.frames, 0);
    EXPECT_FALSE(result.options.seed.has_value());
    EXPECT_FALSE(result.options.displayGiven) << "the display chosen in the settings applies";
    EXPECT_FALSE(result.options.languageGiven) << "the language chosen in the settings applies";
}

// The given flags record that an argument was present, whatever its value. After --windowed,
// fullscreen is false, which alone would not tell a request for a window from no request at all;
// displayGiven does, and it keeps the saved setting from applying.
TEST(LaunchOptions, ALanguageOrDisplayOnTheCommandLineIsMarkedAsGiven) {
    const auto windowed = ParseLaunchOptions({"--windowed"});
    EXPECT_TRUE(windowed.options.displayGiven);
    EXPECT_FALSE(windowed.options.fullscreen);
    EXPECT_FALSE(windowed.options.languageGiven);
    const auto language = ParseLaunchOptions({"--lang", "en"});
    EXPECT_TRUE(language.options.languageGiven);
    EXPECT_EQ(language.options.language, "en");
    EXPECT_FALSE(language.options.displayGiven);
}

TEST(LaunchOptions, ValuesAreReadInBothSpellings) {
    // Mixes the two spellings on one line: "--frames 120" takes the next argument as its value,
    // "--seed=7" carries it after the equals sign. "800x600" is split at the x into width and
    // height.
    const auto result =
        ParseLaunchOptions({"--headless", "--frames", "120", "--seed=7", "--size", "800x600",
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
    // Each row expects the whole error text, so a changed wording in the parser must be changed
    // here too. "--substage 100000" lacks its --stage as well, yet the bad value is what gets
    // reported, while "--substage 2" has a good value and so reaches the check for the missing
    // option. In the --bot-rest rows, 20-10 ends before it starts, the trailing comma leaves an
    // empty range, and -5-20 starts below zero.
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
        {{"--stage", "2147483647"}, "invalid value '2147483647' for option '--stage'"},
        {{"--substage", "100000"}, "invalid value '100000' for option '--substage'"},
        {{"--data-dir="}, "invalid value '' for option '--data-dir'"},
        {{"--headless=yes"}, "unknown option '--headless=yes'"},
        {{"--screenshot", "shot.png"}, "option '--screenshot' needs '--frames N'"},
        {{"--anim-viewer=1"}, "unknown option '--anim-viewer=1'"},
        {{"--anim-sheet"}, "option '--anim-sheet' needs a value"},
        {{"--anim-only="}, "invalid value '' for option '--anim-only'"},
        {{"--run", "--autoplay"}, "options '--run' and '--autoplay' exclude each other"},
        {{"--substage", "2"}, "option '--substage' needs '--stage S'"},
        {{"--stage", "1", "--substage", "0"}, "invalid value '0' for option '--substage'"},
        {{"--stage", "-1"}, "invalid value '-1' for option '--stage'"},
        {{"--trial", "--stage", "2", "--substage", "3"},
         "a trial is sub-stage 0: '--substage' and '--trial' exclude each other"},
        {{"--revive", "maybe"}, "invalid value 'maybe' for option '--revive'"},
        {{"--bot", "--bot-rest", "20-10"}, "invalid value '20-10' for option '--bot-rest'"},
        {{"--bot", "--bot-rest", "10-20,"}, "invalid value '10-20,' for option '--bot-rest'"},
        {{"--bot", "--bot-rest", "-5-20"}, "invalid value '-5-20' for option '--bot-rest'"},
        {{"--bot-rest", "10-20"}, "options '--bot-rest' and '--bot-tap-log' need '--bot'"},
        {{"--bot-tap-log", "taps.jsonl"}, "options '--bot-rest' and '--bot-tap-log' need '--bot'"},
    };
    for (const auto& c : cases) {
        const auto result = ParseLaunchOptions(c.arguments);
        // An accepted line would leave the error empty and fail here, so the comparison proves the
        // refusal too. The message reads the first argument, so a row must have at least one.
        EXPECT_EQ(result.error, c.reason) << c.arguments[0];
    }
}

TEST(LaunchOptions, TheDevelopmentEntryPointsAreRead) {
    // The frame count is there because --screenshot is refused without --frames.
    const auto viewer =
        ParseLaunchOptions({"--anim-viewer", "--headless", "--frames", "90", "--screenshot", "v.png"});
    ASSERT_TRUE(viewer.IsValid()) << viewer.error;
    EXPECT_TRUE(viewer.options.animViewer);
    EXPECT_EQ(viewer.options.screenshotFile, "v.png");
    EXPECT_TRUE(viewer.options.animSheetFile.empty());

    // A sheet is asked for by its file name and leaves animViewer off; --anim-only ends up as the
    // prefix that goes with the sheet.
    const auto sheet = ParseLaunchOptions({"--anim-sheet", "sheet.png", "--anim-only=Sword"});
    ASSERT_TRUE(sheet.IsValid()) << sheet.error;
    EXPECT_FALSE(sheet.options.animViewer);
    EXPECT_EQ(sheet.options.animSheetFile, "sheet.png");
    EXPECT_EQ(sheet.options.animSheetPrefix, "Sword");
}

TEST(LaunchOptions, AStageTrialOrBotMeansARunAndTheDemonstrationIsTheDefault) {
    const auto plain = ParseLaunchOptions({});
    EXPECT_FALSE(plain.options.run);
    // No --run appears here: the stage and the bot set it. The sub-stage is accepted only because
    // a stage is named with it.
    const auto staged = ParseLaunchOptions({"--stage", "3", "--substage", "4", "--bot", "--revive", "yes"});
    ASSERT_TRUE(staged.IsValid()) << staged.error;
    EXPECT_TRUE(staged.options.run);
    EXPECT_EQ(staged.options.stage, 3);
    EXPECT_EQ(staged.options.subStage, 4);
    EXPECT_TRUE(staged.options.bot);
    EXPECT_TRUE(staged.options.botRevives);
    // Each of these is passed alone, to show that it is enough by itself to mean a run.
    for (const char* option : {"--trial", "--bot"})
        EXPECT_TRUE(ParseLaunchOptions({option}).options.run) << option;
    // The bot alone would mean a run, but an explicit --autoplay wins over what --bot implies.
    // Only --run beside --autoplay is a conflict.
    const auto demo = ParseLaunchOptions({"--autoplay", "--bot"});
    ASSERT_TRUE(demo.IsValid()) << demo.error;
    EXPECT_FALSE(demo.options.run) << "the demonstration stays one";
}

TEST(LaunchOptions, VersionAndHelpAreAskedForByTheirFlags) {
    EXPECT_TRUE(ParseLaunchOptions({"--version"}).options.version);
    EXPECT_FALSE(ParseLaunchOptions({"--version"}).options.help);
    EXPECT_FALSE(ParseLaunchOptions({"--help"}).options.version);
    EXPECT_FALSE(ParseLaunchOptions({}).options.version);
    // A flag takes no value, so the argument is looked up as a whole and the error quotes it with
    // its "=1".
    EXPECT_EQ(ParseLaunchOptions({"--version=1"}).error, "unknown option '--version=1'");
}

TEST(LaunchOptions, TheBotsRestsAreFrameRangesInTheirOrder) {
    const auto result =
        ParseLaunchOptions({"--bot", "--bot-rest", "100-250,300-300", "--bot-tap-log", "t.jsonl"});
    ASSERT_EQ(result.error, "");
    // A range whose two ends are equal, such as 300-300, is accepted, whereas 20-10 is refused.
    // The pairs keep the order in which they were written.
    EXPECT_EQ(result.options.botRest, (std::vector<std::pair<int, int>>{{100, 250}, {300, 300}}));
    EXPECT_EQ(result.options.botTapLog, "t.jsonl");
}

TEST(LaunchOptions, TheUsageNamesEveryOption) {
    const std::string usage = Mirefold::Kavo2::App::GetLaunchOptionsUsage();
    for (const char* option :
         {"--windowed",     "--fullscreen", "--size",     "--data-dir", "--content-dir", "--remote-config",
          "--offline",      "--lang",       "--headless", "--frames",   "--seed",        "--script",
          "--trace-events", "--screenshot", "--verbose",  "--help",     "--anim-viewer", "--anim-sheet",
          "--anim-only",    "--run",        "--autoplay", "--stage",    "--substage",    "--trial",
          "--bot",          "--revive",     "--version",  "--dump-ui",  "--fps",         "--bot-rest",
          "--bot-tap-log"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
        // The "x" serves as a value for options that take one and is a stray argument after the
        // others, so many of these lines may be refused. That is allowed: the test fails only if
        // the error calls the option itself unknown.
        EXPECT_TRUE(ParseLaunchOptions({option, "x"}).error.find("unknown option '" + std::string(option)) ==
                    std::string::npos)
            << option;
    }
}
