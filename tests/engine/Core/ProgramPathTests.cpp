/*
 * Checks that the program's path is found whatever argv0 says.
 */
#include "engine/Core/ProgramPath.h"

#include <gtest/gtest.h>

using Mirefold::Engine::ProgramPath;

TEST(ProgramPath, IsTheRunningProgramsFileWhateverNameItWasStartedBy) {
    // The last name leads to no file, so argv0 alone cannot give the answer.
    for (const char* argv0 : {"kavo2_tests", "./kavo2_tests", "no/such/program"}) {
        const std::filesystem::path program = ProgramPath::Get(argv0);
        EXPECT_TRUE(program.is_absolute()) << argv0;
        EXPECT_TRUE(std::filesystem::is_regular_file(program)) << argv0;
        EXPECT_EQ(program.filename(), "kavo2_tests") << argv0;
    }
}
