/*
 * Exercises the lookup of translated terms and the formatting of numbers, durations and
 * placeholders that depends on the current language. Language is used through static calls, so the
 * loaded terms are shared by the whole process, and tests that load some clear them again with
 * SetTerms({}). Terms come either from a small table given to SetTerms or from a JSON file that
 * SetLanguage reads as folder/code.json. Log output is part of the contract: LogCapture counts how
 * often a missing or unusable term is reported.
 */
#include "Utility/Language.h"
#include "engine/Core/Log.h"
#include "engine/Core/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace {

using Mirefold::Engine::LogCapture;
using Mirefold::Utilities::Language;

// The game's real tables, found through a path set at build time. Tests that use this folder also
// depend on the wording of those files.
const std::filesystem::path LocalizationFolder =
    std::filesystem::path(KAVO2_SOURCE_CONTENT_DIR) / "Localization";

// Loads a few terms of its own, so the expected texts don't change with the shipped wording. Here
// TimeFormat/MS is "{0}:{1}" and 59 seconds read 00:59, while the shipped English table gives 00m
// 59s.
class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Language::SetTerms({{"Toast/RefreshesIn", "Refreshes in {0}"},
                            {"TimeFormat/DH", "{0}d {1}h"},
                            {"TimeFormat/HM", "{0}h {1}m"},
                            {"TimeFormat/MS", "{0}:{1}"},
                            {"Empty", ""}},
                           "Test");
    }
    void TearDown() override { Language::SetTerms({}); }
};

struct NumberCase {
    double number;
    int decimalPlaces;
    std::string expected;
};

// The suffix is picked by size, then the scaled value is rounded and trailing zeros are dropped:
// 2345678 becomes 2.345678, then 2.3, then 2.3M. Halves are judged on the stored binary value, not
// on the decimal as typed. Negative numbers take no suffix, so -2500 stays as it is.
TEST(LanguageFormatNumber, WritesShortRoundedNumbersWithSuffixes) {
    const std::vector<NumberCase> cases{
        {5.25, 1, "5.2"},    // an exact half goes to the even neighbour
        {5.35, 1, "5.3"},    // 5.35 is stored just below the half
        {0.125, 2, "0.12"},  // exact half
        {0.375, 2, "0.38"},  // exact half, even neighbour above
        {1.115, 2, "1.11"},  // stored below the half although 1.115 * 100 rounds to 111.5
        {12.5, 1, "12"},     // from 10 up, whole numbers
        {13.5, 1, "14"},
        {999.4, 2, "999"},
        {999.6, 1, "1000"},  // rounds up without a suffix
        {9.99, 1, "10"},
        {2.0, 3, "2"},  // no trailing zeros
        {0.0, 2, "0"},
        {-0.04, 1, "0"},  // no negative zero
        {-5.25, 1, "-5.2"},
        {-2500.0, 1, "-2500"},
        {1000.0, 0, "1K"},
        {1500.0, 1, "1.5K"},
        {1250.0, 1, "1.2K"},  // exact half of the scaled value
        {2345678.0, 1, "2.3M"},
        {999999.0, 1, "1000K"},  // the suffix is chosen before rounding
        {1000000.0, 2, "1M"},
        {3.5e9, 1, "3.5B"},
        {7.25e12, 2, "7.25T"},
        {4e15, 0, "4Q"},
        {2e18, 0, "2000Q"},             // no suffix beyond Q
        {1234.5678, 20, "1.2345678K"},  // decimals are capped at 15
        {5.25, -3, "5"},                // and at 0
    };
    // The number and its decimal places are printed on failure, because the loop gives one line
    // number for all cases.
    for (const NumberCase& c : cases) {
        EXPECT_EQ(Language::FormatNumber(c.number, c.decimalPlaces), c.expected)
            << c.number << " / " << c.decimalPlaces;
    }
}

TEST(LanguageFormatNumber, NumbersThatAreNotFiniteStillFormat) {
    EXPECT_EQ(Language::FormatNumber(std::numeric_limits<double>::quiet_NaN(), 1), "NaN");
    EXPECT_EQ(Language::FormatNumber(std::numeric_limits<double>::infinity(), 1), "Infinity");
    // The largest double has no agreed text here; it only has to produce something.
    EXPECT_FALSE(Language::FormatNumber(std::numeric_limits<double>::max(), 2).empty());
}

// Indexes choose the argument, so order and repetition are free. Doubled braces are an escape:
// "{{0}}" gives a literal {0}. An index without an argument, a name, an empty or negative index
// and a brace left open stay as written, and so does an index too large for an integer.
TEST(LanguageFormat, ReplacesNumberedPlaceholdersAndLeavesBrokenOnesAsWritten) {
    EXPECT_EQ(Language::Format("{1} of {0}, {1}", "a", "b"), "b of a, b");
    EXPECT_EQ(Language::Format("Level {0}", 7), "Level 7");
    EXPECT_EQ(Language::Format("x{0}", 1.5), "x1.5");
    EXPECT_EQ(Language::Format("{2} {x} {} {-1} {0", "a"), "{2} {x} {} {-1} {0");
    EXPECT_EQ(Language::Format("{{0}} {0}}", "a"), "{0} a}");
    EXPECT_EQ(Language::Format("}{", "a"), "}{");
    EXPECT_EQ(Language::Format("{99999999999999999999999}", "a"), "{99999999999999999999999}");
}

// An empty term counts as missing, so "Empty" shows its key instead of a blank label.
TEST_F(LanguageTest, AMissingOrEmptyTermShowsItsKeyAndIsReportedOnce) {
    LogCapture log;
    EXPECT_EQ(Language::GetString("Toast/RefreshesIn"), "Refreshes in {0}");
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(Language::GetString("UI/Nothing"), "UI/Nothing");
        EXPECT_EQ(Language::GetString("Empty"), "Empty");
    }
    // Six failed lookups over three rounds leave two errors, one per key. A screen that asks again
    // each frame therefore doesn't flood the log.
    EXPECT_EQ(log.GetErrors().size(), 2u);
    EXPECT_EQ(log.Count("UI/Nothing"), 1);
}

// Two neighbouring units are shown and the rest is cut off, not rounded. 90061 s is 1 day, 1 hour,
// 1 minute and 1 second and reads 01d 01h; 86399 s is one second short of a day and still reads
// 23h 59m. Only the fraction of a second is rounded: 59.9996 s is 59999.6 ms, which becomes 60000
// ms and moves up to 01:00.
TEST_F(LanguageTest, ShortDurationsUseTheLargestUnitPresent) {
    EXPECT_EQ(Language::GetShortRemainingTimeString(90061.0), "01d 01h");
    EXPECT_EQ(Language::GetShortRemainingTimeString(59.0), "00:59");
    EXPECT_EQ(Language::GetShortRemainingTimeString(3600.0), "01h 00m");
    EXPECT_EQ(Language::GetShortRemainingTimeString(86399.0), "23h 59m");
    EXPECT_EQ(Language::GetShortRemainingTimeString(12.0 * 86400.0), "12d 00h");
    EXPECT_EQ(Language::GetShortRemainingTimeString(59.9996), "01:00");  // whole milliseconds, rounded
    EXPECT_EQ(Language::GetShortRemainingTimeString(-5.0), "00:00");     // an expired timer reads zero
    // The duration is formatted first (125 s is 02:05) and then put into the Toast/RefreshesIn
    // term.
    EXPECT_EQ(Language::GetShortRefreshesInString(125.0), "Refreshes in 02:05");
}

// Two digits are a minimum width, not a limit: 123 is not cut.
TEST(LanguageTimeToString, PadsSingleDigitsWithAZero) {
    EXPECT_EQ(Language::TimeToString(0), "00");
    EXPECT_EQ(Language::TimeToString(9), "09");
    EXPECT_EQ(Language::TimeToString(10), "10");
    EXPECT_EQ(Language::TimeToString(123), "123");
}

TEST(LanguageFiles, TheShippedEnglishTableHasTheTermsTheGameUses) {
    ASSERT_TRUE(Language::SetLanguage(Language::DefaultLanguage, LocalizationFolder));
    EXPECT_EQ(Language::GetLanguage(), "en");
    LogCapture log;
    // GetString returns the key itself when a term is missing, so a result that differs from the
    // key shows that the term exists and isn't empty.
    for (const char* key : {"Toast/RefreshesIn", "Toast/NotEnoughX", "TimeFormat/DH", "TimeFormat/HM",
                            "TimeFormat/MS", "UI/LevelX", "Economy/CURRENCY_GOLD", "Economy/CURRENCY_GEM",
                            "Economy/CURRENCY_ENERGY", "Economy/SPECIAL_NOAD"}) {
        EXPECT_NE(Language::GetString(key), key);
    }
    EXPECT_TRUE(log.GetErrors().empty());
    EXPECT_EQ(Language::GetShortRemainingTimeString(59.0), "00m 59s");
    // This test has no fixture to clean up after it, so it empties the shared table itself.
    Language::SetTerms({});
}

// A load that fails as a whole changes nothing, while a readable file with one unusable member
// still loads without that member.
TEST(LanguageFiles, ABrokenFileKeepsTheCurrentTermsAndSaysWhy) {
    const auto folder = std::filesystem::temp_directory_path() / "kavo2_language_tests";
    std::filesystem::create_directories(folder);
    // The unnamed stream closes at the end of the statement, so the text is on disk before
    // SetLanguage reads it.
    std::ofstream(folder / "Broken.json") << "{ \"UI/LevelX\": ";
    std::ofstream(folder / "Mixed.json") << R"({"UI/LevelX": "Niveau {0}", "UI/Count": 3})";
    Language::SetTerms({{"UI/LevelX", "Level {0}"}}, "Test");
    LogCapture log;

    // One file is cut off in the middle of its JSON and the other doesn't exist. Both return false
    // and log one error each, and the earlier "Level {0}" is still in place.
    EXPECT_FALSE(Language::SetLanguage("Broken", folder));
    EXPECT_FALSE(Language::SetLanguage("Missing", folder));
    EXPECT_EQ(Language::GetString("UI/LevelX"), "Level {0}");
    EXPECT_EQ(log.GetErrors().size(), 2u);

    // UI/Count holds a number instead of a string. It is skipped, the valid UI/LevelX replaces the
    // old one, and the call succeeds.
    EXPECT_TRUE(Language::SetLanguage("Mixed", folder));
    EXPECT_EQ(Language::GetString("UI/LevelX"), "Niveau {0}");
    EXPECT_EQ(Language::GetString("UI/Count"), "UI/Count");
    EXPECT_EQ(log.Count("UI/Count"), 2);  // the skipped member, then the missing term
    std::filesystem::remove_all(folder);
    Language::SetTerms({});
}

// For tests that load whole language files: nothing is set up beforehand, and the terms are
// cleared even when an ASSERT ends the test early.
class ShippedLanguageTest : public ::testing::Test {
protected:
    void TearDown() override { Language::SetTerms({}); }
};

// The language decides the separators as well as the words: German has a decimal comma and groups
// thousands with dots. FormatWholeNumber rounds before grouping, so -1234567.5 becomes -1.234.568,
// and 999 is too short to need a separator.
TEST_F(ShippedLanguageTest, GermanWritesNumbersAndDurationsByItsOwnRules) {
    ASSERT_TRUE(Language::SetLanguage("de", LocalizationFolder));
    EXPECT_EQ(Language::GetLanguage(), "de");
    EXPECT_EQ(Language::FormatNumber(5.25, 1), "5,2");
    EXPECT_EQ(Language::FormatNumber(1500, 1), "1,5K");
    EXPECT_EQ(Language::FormatNumber(2345678, 1), "2,3M");
    EXPECT_EQ(Language::FormatNumber(12.5, 1), "12");
    EXPECT_EQ(Language::FormatWholeNumber(1234), "1.234");
    EXPECT_EQ(Language::FormatWholeNumber(-1234567.5), "-1.234.568");
    EXPECT_EQ(Language::FormatWholeNumber(999), "999");
    EXPECT_EQ(Language::GetShortRemainingTimeString(90061.0), "01 T. 01 Std.");
    EXPECT_EQ(Language::GetShortRemainingTimeString(3600.0), "01 Std. 00 Min.");
    EXPECT_EQ(Language::GetShortRemainingTimeString(59.0), "00 Min. 59 Sek.");
    EXPECT_EQ(Language::GetShortRefreshesInString(125.0), "Wieder verfügbar in 02 Min. 05 Sek.");

    // Switching back must bring the English separators with it, not just the terms.
    ASSERT_TRUE(Language::SetLanguage("en", LocalizationFolder));
    EXPECT_EQ(Language::FormatNumber(5.25, 1), "5.2");
    EXPECT_EQ(Language::FormatNumber(1500, 1), "1.5K");
    EXPECT_EQ(Language::FormatWholeNumber(1234), "1,234");
}

// Lookup goes from the chosen language to English and then to the key. UI/Play is found in German,
// UI/Shop only in English, and UI/Nowhere in neither.
TEST_F(ShippedLanguageTest, ATermTheLanguageLacksFallsBackToEnglishWithOneLogLine) {
    Mirefold::Engine::TemporaryFolder folder{"kavo2-language-fallback-"};
    std::ofstream(folder.GetPath() / "en.json") << R"({"UI/Play": "PLAY", "UI/Shop": "SHOP"})";
    std::ofstream(folder.GetPath() / "de.json") << R"({"UI/Play": "SPIELEN"})";
    ASSERT_TRUE(Language::SetLanguage("de", folder.GetPath()));
    // The capture starts after loading, so the counts below come from the lookups alone. UI/Shop
    // is asked for twice and logged once.
    LogCapture log;
    EXPECT_EQ(Language::GetString("UI/Play"), "SPIELEN");
    EXPECT_EQ(Language::GetString("UI/Shop"), "SHOP");
    EXPECT_EQ(Language::GetString("UI/Shop"), "SHOP");
    EXPECT_EQ(Language::GetString("UI/Nowhere"), "UI/Nowhere");
    EXPECT_EQ(log.Count("UI/Shop"), 1);
    EXPECT_EQ(log.Count("UI/Nowhere"), 1);

    // The default language has nothing behind it.
    ASSERT_TRUE(Language::SetLanguage("en", folder.GetPath()));
    EXPECT_EQ(Language::GetString("UI/Play"), "PLAY");
}

// The first code would lead back to the existing en.json if it were joined to the folder, so the
// refusal has to come from checking the code itself. An empty code is refused too, and each
// refusal logs an error.
TEST_F(ShippedLanguageTest, ALanguageCodeIsANameNotAPath) {
    LogCapture log;
    EXPECT_FALSE(Language::SetLanguage("../Localization/en", LocalizationFolder));
    EXPECT_FALSE(Language::SetLanguage("", LocalizationFolder));
    EXPECT_EQ(log.GetErrors().size(), 2u);
}

// One text in both languages. The test reads each pair in both directions.
struct RetranslateCase {
    std::string english;
    std::string german;
};

// Retranslate takes a text already on screen and the terms it was written with, and returns it in
// the current language. Values inside the text are converted too: in "+1.5% power" the number
// becomes 1,5, and in "Not enough Gems!" the currency name is translated. Text that matches no
// term, such as a player's name, comes back unchanged.
TEST_F(ShippedLanguageTest, ShownTextsFollowAChangeOfLanguage) {
    ASSERT_TRUE(Language::SetLanguage("en", LocalizationFolder));
    // Kept before the switch, because SetLanguage replaces the current terms and Retranslate needs
    // the old ones to recognise the shown text.
    const Language::Terms english = Language::GetTerms();
    ASSERT_TRUE(Language::SetLanguage("de", LocalizationFolder));
    const Language::Terms german = Language::GetTerms();
    const std::vector<RetranslateCase> cases{
        {"PLAY", "SPIELEN"},
        {"Level 3", "Stufe 3"},
        {"Not enough Gems!", "Nicht genug Juwelen!"},  // the value is a term too
        {"Chapter 2 - Stage 4", "Kapitel 2 - Stufe 4"},
        {"+1.5% power", "+1,5 % Stärke"},
        {"1.5K", "1,5K"},
        {"12/30", "12/30"},
        {"Refreshes in 02m 05s", "Wieder verfügbar in 02 Min. 05 Sek."},  // a value filled in too
        {"Someone's name", "Someone's name"},
    };
    for (const auto& [shown, expected] : cases)
        EXPECT_EQ(Language::Retranslate(shown, english), expected) << shown;
    ASSERT_TRUE(Language::SetLanguage("en", LocalizationFolder));
    // The names are swapped in the binding: the German column is now the shown text and the
    // English one the expected result.
    for (const auto& [expected, shown] : cases)
        EXPECT_EQ(Language::Retranslate(shown, german), expected) << shown;
}

}  // namespace
