/*
 * Checks which levels pass the default threshold and what a capture collects.
 */
#include "engine/Core/Log.h"

#include <gtest/gtest.h>

using Mirefold::Engine::Log;
using Mirefold::Engine::LogCapture;
using Mirefold::Engine::LogLevel;

TEST(Log, OnlyErrorsPassTheDefaultThreshold) {
    EXPECT_EQ(Log::GetThreshold(), LogLevel::Error);
    EXPECT_TRUE(Log::IsEnabled(LogLevel::Error));
    EXPECT_FALSE(Log::IsEnabled(LogLevel::Info));
}

TEST(Log, ACaptureSeesEveryLevelInOrder) {
    LogCapture capture;
    Log::Error("first");
    Log::Info("second");
    ASSERT_EQ(capture.GetLines().size(), 2u);
    EXPECT_EQ(capture.GetLines()[1].level, LogLevel::Info);
    EXPECT_EQ(capture.GetErrors(), std::vector<std::string>{"first"});
    // Count matches part of a line, and the Info line is captured although the threshold would
    // hold it back.
    EXPECT_EQ(capture.Count("sec"), 1);
}
