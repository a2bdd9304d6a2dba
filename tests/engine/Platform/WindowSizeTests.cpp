/*
 * Checks how a requested window size is fitted to the usable screen area: first with a table of
 * named cases, then with a sweep over many sizes that tests only the bounds.
 */
#include "TestNames.h"
#include "engine/Platform/WindowSize.h"

#include <gtest/gtest.h>

#include <ostream>

namespace Mirefold::Engine {

// GoogleTest finds this by the argument's namespace, so it must stay beside WindowSize and outside
// the unnamed namespace. Failures then read 1849x1040.
void PrintTo(const WindowSize& size, std::ostream* out) {
    *out << size.width << "x" << size.height;
}

namespace {

// The text serves as failure message and as source of the test's name, so it must differ from case
// to case.
struct FitCase {
    const char* what;
    WindowSize requested;
    WindowSize usable;
    WindowSize expected;
};

class FitWindowSizeTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitWindowSizeTest, GivesTheSizeTheWindowOpensAt) {
    const FitCase& c = GetParam();
    EXPECT_EQ(FitWindowSize(c.requested, c.usable), c.expected) << c.what;
}

// One scale serves both sides, the smaller of the two ratios. For 3840x2160 in 1920x1040 these are
// 0.5 and 0.4815, which gives 1849x1040. The minimum is applied after that: 6000x600 shrinks by
// 0.32 to 1920x192, and the height is then raised to 270.
INSTANTIATE_TEST_SUITE_P(
    Cases, FitWindowSizeTest,
    ::testing::Values(
        FitCase{"a window that fits is kept", {1280, 720}, {1920, 1040}, {1280, 720}},
        FitCase{"exactly the usable area is kept", {1920, 1040}, {1920, 1040}, {1920, 1040}},
        FitCase{"too large: shrunk to the usable area, keeping its shape",
                {3840, 2160},
                {1920, 1040},
                {1849, 1040}},
        FitCase{"too wide only: the width sets the scale", {4000, 1000}, {2000, 1200}, {2000, 500}},
        FitCase{"below the minimum on both sides: the minimum", {300, 200}, {1920, 1080}, {480, 270}},
        FitCase{
            "below the minimum on one side: only that side grows", {1600, 200}, {1920, 1080}, {1600, 270}},
        FitCase{"shrinking never goes below the minimum", {6000, 600}, {1920, 1080}, {1920, 270}},
        FitCase{"a screen smaller than the minimum bounds the minimum", {1280, 720}, {400, 240}, {400, 240}},
        FitCase{"an unknown usable area bounds nothing", {5000, 3000}, {0, 0}, {5000, 3000}},
        FitCase{"an unknown usable area still has the minimum", {100, 100}, {0, 1080}, {480, 270}},
        FitCase{"a side of zero counts as the minimum", {0, 0}, {1920, 1080}, {480, 270}}),
    [](const auto& info) { return TestNames::Of(info.param.what); });

TEST(FitWindowSize, NeverPassesTheUsableAreaNorFallsBelowTheMinimumWhereTheScreenAllowsIt) {
    // Larger than the 480x270 minimum on both sides, so both bounds can hold at once.
    const WindowSize usable{1366, 728};
    // The steps give 29 widths and 23 heights, 667 sizes in all, from below the minimum to far
    // beyond the screen.
    for (int width = 100; width <= 9000; width += 311) {
        for (int height = 100; height <= 6000; height += 257) {
            const WindowSize fitted = FitWindowSize({width, height}, usable);
            ASSERT_LE(fitted.width, usable.width) << width << "x" << height;
            ASSERT_LE(fitted.height, usable.height) << width << "x" << height;
            ASSERT_GE(fitted.width, MinimumWindowSize.width) << width << "x" << height;
            ASSERT_GE(fitted.height, MinimumWindowSize.height) << width << "x" << height;
        }
    }
}

}  // namespace
}  // namespace Mirefold::Engine
