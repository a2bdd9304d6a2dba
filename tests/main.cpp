#include "engine/Core/Log.h"
#include "engine/Core/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests read what is logged through LogCapture; the console stays quiet so failures stand out.
    Mirefold::Engine::Log::SetConsoleEnabled(false);
    // Each test process gets a temporary directory of its own, removed at its end, so that two runs
    // (or two suites) at once never delete each other's saves. Whatever asks for the temporary
    // directory, the tests' own folders and the processes they start, finds this one.
    const Mirefold::Engine::TemporaryFolder folder("kavo2_tests_");
    if (!folder.GetPath().empty()) ::setenv("TMPDIR", folder.GetPath().c_str(), 1);
    return RUN_ALL_TESTS();
}
