/*
 * Checks that a temporary folder belongs to one object in one process: it has a unique path, goes
 * with all its contents when its owner does, and survives the end of a forked copy.
 */
#include "engine/Core/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using Mirefold::Engine::TemporaryFolder;

TEST(TemporaryFolder, EachIsAFolderOfItsOwnRemovedWithEverythingInIt) {
    fs::path first, second;
    {
        const TemporaryFolder a("kavo2_folder_"), b("kavo2_folder_");
        first = a.GetPath();
        second = b.GetPath();
        ASSERT_TRUE(fs::is_directory(first));
        ASSERT_TRUE(fs::is_directory(second));
        EXPECT_NE(first, second);
        EXPECT_EQ(first.parent_path(), fs::temp_directory_path());
        EXPECT_TRUE(first.filename().string().starts_with("kavo2_folder_"));
        // A nested folder with a file in it makes a removal that handles only empty folders fail.
        fs::create_directories(first / "save");
        std::ofstream(first / "save" / "kavo2_save_v1.json") << "{}";
    }
    EXPECT_FALSE(fs::exists(first));
    EXPECT_FALSE(fs::exists(second));
}

TEST(TemporaryFolder, AForkedChildLeavesItToItsParent) {
    auto folder = std::make_unique<TemporaryFolder>("kavo2_folder_");
    const fs::path path = folder->GetPath();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must leave through _exit: returning would make it run the remaining tests as a
    // second test process.
    if (child == 0) {
        folder.reset();  // the child's copy ends, as it would when a worker unwinds
        ::_exit(0);
    }
    int status = 0;
    // Waiting first guarantees that the child has already dropped its copy when the folder is
    // checked.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(fs::is_directory(path));
    folder.reset();
    EXPECT_FALSE(fs::exists(path));
}

TEST(TemporaryFolder, EveryTestProcessHasATemporaryDirectoryOfItsOwn) {
    // Two runs at once must not share the folders the tests save into.
    EXPECT_TRUE(fs::temp_directory_path().filename().string().starts_with("kavo2_tests_"))
        << fs::temp_directory_path();
}
