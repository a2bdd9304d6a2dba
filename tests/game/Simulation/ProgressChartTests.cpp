/*
 * Checks the vertical scale of ProgressChart and the SVG text it builds from a ProgressBand. The
 * chart is constructed from the number of sub-stages in each chapter, which fixes how cumulative
 * stage numbers turn into evenly spaced heights. The SVG is checked by searching for its key
 * elements, not by comparing the whole picture.
 */
#include "Simulation/ProgressChart.h"
#include "TestNames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Mirefold::Kavo2::Simulation::ProgressBand;
using Mirefold::Kavo2::Simulation::ProgressChart;

struct PositionCase {
    int cumulativeStage;
    double height;
    const char* label;
};

class ProgressChartScale : public ::testing::TestWithParam<PositionCase> {};

TEST_P(ProgressChartScale, EachSubStageAndTrialIsOneStepUp) {
    // Two sub-stages then a trial in chapter 1; chapter 2 is the last and has no trial.
    const ProgressChart chart({2, 3});
    EXPECT_DOUBLE_EQ(chart.GetHeight(GetParam().cumulativeStage), GetParam().height);
    // The cast loses nothing, because the heights in the cases are whole numbers.
    EXPECT_EQ(chart.GetLabel(static_cast<int>(GetParam().height)), GetParam().label);
}

// Chapter 1 takes heights 0 to 2 (two sub-stages and the trial), so 10001 lands on 3 and the gap
// in the numbering disappears. 10007 is beyond the three sub-stages given for the last chapter and
// still goes on upwards: 3 + 6 = 9.
INSTANTIATE_TEST_SUITE_P(Positions, ProgressChartScale,
                         ::testing::Values(PositionCase{1, 0, "1-1"}, PositionCase{2, 1, "1-2"},
                                           PositionCase{3, 2, "1-trial"}, PositionCase{10001, 3, "2-1"},
                                           PositionCase{10003, 5, "2-3"}, PositionCase{10007, 9, "2-7"}),
                         Mirefold::TestNames::Field<&PositionCase::label>);

TEST(ProgressChart, TheChartHasAxesLabelsTheBandAndTheMedian) {
    ProgressBand band;
    band.players = 20;
    // The three stage values never cross: at run 50 they are 17, 26 and 51.
    for (int run = 1; run <= 50; ++run) band.points.push_back({run, run / 3 + 1, run / 2 + 1, run + 1});
    const std::string svg = ProgressChart({8, 10, 10}).BuildSvg(band, {"Stage reached <&>", "seed 1"});

    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    EXPECT_NE(svg.find("<polygon"), std::string::npos);   // the 10th to 90th percentile band
    EXPECT_NE(svg.find("<polyline"), std::string::npos);  // the median
    EXPECT_NE(svg.find(">Run</text>"), std::string::npos);
    EXPECT_NE(svg.find("Stage reached (chapter-sub-stage)"), std::string::npos);
    EXPECT_NE(svg.find("median of 20 players"), std::string::npos);
    EXPECT_NE(svg.find(">1-1</text>"), std::string::npos);
    EXPECT_NE(svg.find(">50</text>"), std::string::npos);
    // Text is escaped: the title cannot break the document.
    EXPECT_NE(svg.find("Stage reached &lt;&amp;&gt;"), std::string::npos);
    EXPECT_EQ(svg.find("<&>"), std::string::npos);
}

TEST(ProgressChart, AnEmptyBandStillGivesAValidPicture) {
    // There are neither chapters nor points here, so the scale must cope with an empty range and
    // no median line is drawn.
    const std::string svg = ProgressChart({}).BuildSvg(ProgressBand{}, {});
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    EXPECT_EQ(svg.find("<polyline"), std::string::npos);
}

}  // namespace
