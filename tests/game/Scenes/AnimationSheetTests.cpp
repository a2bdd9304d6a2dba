/*
 * Writes animation sheets for a name prefix into a temporary folder and checks the result, the
 * file and the logged errors together. The fixture gives each test an empty folder and deletes it
 * afterwards.
 */
#include "Scenes/AnimationSheet.h"
#include "engine/Core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Mirefold::Kavo2::Scenes {
namespace {

class AnimationSheetTest : public ::testing::Test {
protected:
    AnimationSheetTest() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's own name is part of the folder, so the two tests don't delete each other's
        // files when run in parallel.
        folder = std::filesystem::temp_directory_path() / ("kavo2_sheet_" + std::string(test->name()));
        // Leftovers of an aborted run would make the check that no sheet was written fail.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~AnimationSheetTest() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
};

TEST_F(AnimationSheetTest, APrefixThatNoAnimationHasFailsNamingItAndWritesNothing) {
    const std::filesystem::path sheet = folder / "sheet.png";
    Engine::LogCapture log;
    EXPECT_FALSE(WriteAnimationSheet(sheet.string(), KAVO2_SOURCE_CONTENT_DIR, "NoSuchAnimation"));
    EXPECT_FALSE(std::filesystem::exists(sheet));
    // Exactly one error is expected, and the assertion stops the test before element 0 of an empty
    // list is read.
    ASSERT_EQ(log.GetErrors().size(), 1u);
    EXPECT_NE(log.GetErrors()[0].find("'NoSuchAnimation'"), std::string::npos) << log.GetErrors()[0];
}

TEST_F(AnimationSheetTest, APrefixThatAnimationsHaveWritesTheirSheet) {
    const std::filesystem::path sheet = folder / "axe.png";
    Engine::LogCapture log;
    ASSERT_TRUE(WriteAnimationSheet(sheet.string(), KAVO2_SOURCE_CONTENT_DIR, "AxeAttack0"));
    EXPECT_GT(std::filesystem::file_size(sheet), 0u);
    EXPECT_TRUE(log.GetErrors().empty());
}

}  // namespace
}  // namespace Mirefold::Kavo2::Scenes
