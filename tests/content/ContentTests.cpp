// The shipped settings content: every asset loads and keeps the rules the game relies on.

#include "App/Boot.h"
#include "Meta/ResourceManager.h"
#include "TestNames.h"
#include "content/ContentChecks.h"
#include "engine/Core/Engine.h"
#include "engine/Core/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Mirefold::Kavo2::Testing {
namespace {

// Takes the parent of the content folder, so "/a/content" gives "/a". The macro must hold a path
// without a trailing slash: parent_path of "/a/content/" would be "/a/content", and the fixture
// folder below would not be found.
std::filesystem::path SourceRoot() {
    return std::filesystem::path(KAVO2_SOURCE_CONTENT_DIR).parent_path();
}

// Indents each line by two spaces and ends it with a newline, so {"a", "b"} becomes "  a\n  b\n"
// under a failure message. An empty list gives an empty string.
std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += "  " + line + "\n";
    }
    return text;
}

TEST(ShippedContent, EverySettingsAssetLoadsAndKeepsTheGamesRules) {
    const std::filesystem::path content = KAVO2_SOURCE_CONTENT_DIR;
    const std::vector<std::string> problems = CheckSettingsContent(content);
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems in " << content.string() << ":\n"
                                  << Join(problems);
    // The check resets the resource cache when it is done, so the resources are prepared again
    // here before the assets are counted.
    Mirefold::Engine::Engine engine;
    App::Boot::PrepareResources(content);
    // The count is only recorded in the test report, not asserted. It tells a run that checked
    // many assets from one that found none, since both return an empty problem list.
    RecordProperty("settings_assets",
                   static_cast<int>(Meta::ResourceManager::FindAssetPaths("RemoteConfigSettings").size()));
}

// Two fragments that one and the same problem line must contain: mostly `first` says which asset
// is at fault and `second` what is wrong with it.
struct ExpectedProblem {
    const char* first;
    const char* second;
};

// Runs the content check once for the whole suite and lets each case search the same result, so a
// new fault costs one more row and not another load of the fixture.
class ContentChecksOnBrokenContent : public ::testing::TestWithParam<ExpectedProblem> {
protected:
    static void SetUpTestSuite() {
        // Runs before the first case of the suite. The cases only read `_problems`, so they may
        // run in any order or alone.
        _problems = CheckSettingsContent(SourceRoot() / "tests/fixtures/broken_content");
    }
    static std::vector<std::string> _problems;
};

std::vector<std::string> ContentChecksOnBrokenContent::_problems;

TEST_P(ContentChecksOnBrokenContent, ReportTheFaultWhereItIs) {
    const std::string first = GetParam().first;
    const std::string second = GetParam().second;
    // Both fragments have to be in a single line. Searching the whole list for each one separately
    // would pass when the asset is named for one fault and the expected text belongs to another
    // asset.
    const bool found = std::any_of(_problems.begin(), _problems.end(), [&](const std::string& line) {
        return line.find(first) != std::string::npos && line.find(second) != std::string::npos;
    });
    EXPECT_TRUE(found) << "no problem mentions both \"" << first << "\" and \"" << second << "\" in:\n"
                       << Join(_problems);
}

// Each row needs a matching fault in the broken_content fixture; mending or renaming an asset
// there breaks its row. The fragments are matched as plain substrings, so "Enemies/Plain" also
// occurs in lines about "Enemies/Plain.json", and the second text tells the two apart. Keep the
// second texts distinct, because the test names are made from that field and gtest wants unique
// names within a suite.
INSTANTIATE_TEST_SUITE_P(
    Faults, ContentChecksOnBrokenContent,
    ::testing::Values(ExpectedProblem{"StatSettings.json", "field 'basePower'"},
                      ExpectedProblem{"JourneySettings.json", "not valid JSON"},
                      ExpectedProblem{"Enemies/Plain.json", "member 'scael'"},
                      ExpectedProblem{"Enemies/Plain", "\"Hats/Cap\" does not resolve"},
                      ExpectedProblem{"RemoteConfigSettings/StageSettings", "SpeedCurves: 1 weights for 2"},
                      ExpectedProblem{"RemoteConfigSettings/StageSettings", "StartingGaps: weights must be"},
                      ExpectedProblem{"Items/Weapons/FistB", "category Fist is also described by"},
                      ExpectedProblem{"RemoteConfigSettings/ItemSettings", "at least two thresholds"},
                      ExpectedProblem{"RemoteConfigSettings/ItemSettings", "itemCounts[0] = 7"},
                      ExpectedProblem{"Features/TalentSettings", "tierIncreaseLevels must not be empty"},
                      ExpectedProblem{"Stages/Autoplay", "the game reads a SubStageSettings record here"},
                      ExpectedProblem{"no WeaponCategorySettings for", "Revolver"},
                      ExpectedProblem{"SFX/Settings/Thud", "\"SFX/Thud\" has no valid recipe"},
                      ExpectedProblem{"SFX/Settings/Thud", "\"SFX/Clank\" does not resolve as a Sound"},
                      ExpectedProblem{"Features/FeatureUnlockSettings",
                                      "cumulativeStage 1 is not a position"},
                      ExpectedProblem{"Features/FeatureUnlockSettings", "no milestone unlocks Summon"}),
    TestNames::Field<&ExpectedProblem::second>);

// Copies the shipped content and replaces one asset, so that the journey is checked against the
// real milestones. It therefore depends on shipped values: moving the unlock of the items away
// from cumulative stage 3 changes the expected message.
TEST(ContentChecks, FindAJourneyThatLeadsToAScreenBeforeItsFeatureUnlocks) {
    const Engine::TemporaryFolder folder("kavo2-content-");
    // With an empty path the copy and the write below would land in the working directory, so the
    // test stops here.
    ASSERT_FALSE(folder.GetPath().empty());
    std::filesystem::copy(KAVO2_SOURCE_CONTENT_DIR, folder.GetPath(),
                          std::filesystem::copy_options::recursive);
    // The shipped first milestones unlock the summons at 2 and the items at 3.
    std::ofstream(folder.GetPath() / "RemoteConfigSettings/JourneySettings.json")
        << R"({"$type": "JourneySettings",
        "objectives": [{"type": "ReachChapterX", "steps": [{"targetProgress": 2, "rewards": [{"id": "CURRENCY_GEM", "amount": 1}]}]},
                       {"type": "SummonXHat", "steps": [{"targetProgress": 11, "rewards": [{"id": "CURRENCY_GEM", "amount": 1}]}]},
                       {"type": "EquipXSlot", "steps": [{"targetProgress": 1, "rewards": [{"id": "CURRENCY_GEM", "amount": 1}]}]}]})";

    // The temporary stream above is destroyed at the end of its statement, which flushes and
    // closes the file before the check reads it.
    const std::vector<std::string> problems = CheckSettingsContent(folder.GetPath());

    // Counts the lines instead of only looking for one, so a problem reported twice fails as well.
    // Lines that don't name JourneySettings are left out.
    const auto mentions = [&](const std::string& text) {
        return std::count_if(problems.begin(), problems.end(), [&](const std::string& line) {
            return line.find("JourneySettings") != std::string::npos && line.find(text) != std::string::npos;
        });
    };
    EXPECT_EQ(mentions("objectives[2] (EquipXSlot) can come before Items unlocks at cumulative stage 3"), 1)
        << Join(problems);
    // The counterpart of the check above: the summon objective in the same journey must not be
    // reported, which shows that the rule does not flag every objective tied to a feature.
    EXPECT_EQ(mentions("before Summon unlocks"), 0) << Join(problems);
}

// A missing folder counts as having no assets: it must give an empty list, neither a problem line
// nor an exception.
TEST(ContentChecks, FindNothingWhereThereIsNoContent) {
    EXPECT_TRUE(
        CheckSettingsContent(std::filesystem::temp_directory_path() / "kavo2_no_content_here").empty());
}

}  // namespace
}  // namespace Mirefold::Kavo2::Testing
