/*
 * Checks how the data folder is chosen from the environment and how a chosen folder is created or
 * refused. The cases work on the real process environment and the temporary directory, so each one
 * puts back or removes what it changed.
 */
#include "engine/Core/DataFolder.h"
#include "engine/Core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

using Mirefold::Engine::DataFolder;

namespace {

// Sets an environment variable for one test and restores it afterwards.
class ScopedEnv {
public:
    // A null value unsets the variable. The name is kept as a pointer and has to outlive this
    // object, as a literal does.
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // Copied into a string, since a later setenv may invalidate the pointer from getenv.
        if (const char* old = std::getenv(name)) _old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }

private:
    const char* _name;
    std::optional<std::string> _old;
};

}  // namespace

TEST(DataFolder, FollowsXdgDataHomeAndFallsBackToHome) {
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/srv/data");
        EXPECT_EQ(DataFolder::GetDefault(), "/srv/data/kavo2");
    }
    ScopedEnv xdg("XDG_DATA_HOME", "relative/path");  // not absolute: ignored
    ScopedEnv home("HOME", "/home/player");
    EXPECT_EQ(DataFolder::GetDefault(), "/home/player/.local/share/kavo2");
}

TEST(DataFolder, CreatesTheChosenFolder) {
    const auto folder = std::filesystem::temp_directory_path() / "kavo2-datafolder-test" / "nested";
    // Clears what an earlier run may have left, so that TryUse has to create both levels.
    std::filesystem::remove_all(folder.parent_path());
    ASSERT_TRUE(DataFolder::TryUse(folder));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(DataFolder::Get(), folder);
    std::filesystem::remove_all(folder.parent_path());
}

TEST(DataFolder, AFileInTheWayIsReportedNotFatal) {
    const auto file = std::filesystem::temp_directory_path() / "kavo2-datafolder-blocker";
    // The temporary stream closes at the end of this statement, leaving a regular file where
    // TryUse needs a directory.
    std::ofstream(file) << "x";
    Mirefold::Engine::LogCapture capture;
    EXPECT_FALSE(DataFolder::TryUse(file / "sub"));
    EXPECT_EQ(capture.Count("Cannot use the data folder"), 1);
    std::filesystem::remove(file);
}
