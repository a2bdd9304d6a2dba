#include "engine/Core/Log.h"

#include <gtest/gtest.h>

// Tests read what is logged through LogCapture; the console stays quiet so failures stand out.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    Mirefold::Engine::Log::SetConsoleEnabled(false);
    return RUN_ALL_TESTS();
}
