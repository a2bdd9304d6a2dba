/*
 * Draws a progress band as SVG text. The constructor turns the sub-stage counts into a start
 * height per stage; GetHeight maps a cumulative stage onto that scale and GetLabel reads a height
 * back into text. BuildSvg takes the value range from the band, fits it to the plot area with two
 * mapping lambdas, then emits grid, ticks, band, median, axes and legend, later elements painting
 * over earlier ones. Write passes the finished text through WriteReportFile.
 */
#include "Simulation/ProgressChart.h"

#include "Simulation/ReportFile.h"
#include "Utility/Formulas.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <sstream>

namespace Mirefold::Kavo2::Simulation {

namespace {

constexpr double Width = 960;
constexpr double Height = 560;
constexpr double Left = 90;
constexpr double Right = 40;
constexpr double Top = 78;
constexpr double Bottom = 62;
// More points than pixels only makes the file heavy.
constexpr std::size_t MaxPlotted = 1200;

// Replaces character by character, so the ampersand of an inserted entity is not escaped again.
std::string Escape(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

/// 1, 2 or 5 times a power of ten, at least `raw`'s order; whole numbers from 1 up.
int NiceStep(double raw) {
    // Ticks stand on whole numbers, so 1 is the smallest step; the negated test also sends NaN
    // here, before the logarithm.
    if (!(raw > 1)) return 1;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double fraction = raw / power;
    // A raw step of 23 has power 10 and fraction 2.3, which gives 20; 80 has fraction 8 and goes
    // up to 100.
    const double nice = fraction < 1.5 ? 1 : fraction < 3.5 ? 2 : fraction < 7.5 ? 5 : 10;
    return std::max(1, static_cast<int>(std::lround(nice * power)));
}

// Fixed notation with one decimal keeps coordinates short and free of exponents.
std::string Number(double value) {
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(1);
    out << value;
    return out.str();
}

}  // namespace

ProgressChart::ProgressChart(std::vector<int> subStageCounts) : _subStageCounts(std::move(subStageCounts)) {
    // At least one stage must exist, as GetHeight and GetLabel index the tables without checking
    // for empty ones.
    if (_subStageCounts.empty()) _subStageCounts.push_back(1);
    int offset = 0;
    for (int& count : _subStageCounts) {
        // The raised count is stored back through the reference, so GetLabel tests for the trial
        // with the same count the offsets were built from. Counts of 10 and 10 give offsets 0 and
        // 11.
        count = std::max(count, 1);
        _offsets.push_back(offset);
        offset += count + 1;  // the sub-stages and the trial position after them
    }
}

double ProgressChart::GetHeight(int cumulativeStage) const {
    const auto [stage, subStage] = Utilities::Formulas::GetStageAndSubStageFromCumulative(cumulativeStage);
    // A negative stage is raised to 0 before the cast to unsigned, which would otherwise turn it
    // into a huge index and pick the last stage.
    const std::size_t index =
        std::clamp<std::size_t>(static_cast<std::size_t>(std::max(stage, 0)), 0, _offsets.size() - 1);
    // With offsets 0 and 11, stage 1 sub-stage 3 lies at 11 + 3 - 1 = 13. The sub-stage has no
    // upper limit here, so the last stage keeps growing past its count.
    return _offsets[index] + std::max(subStage, 1) - 1;
}

// Inverse of GetHeight for heights from 0: it takes the last stage that starts at or below the
// height. With offsets 0 and 11, height 13 reads "2-3".
std::string ProgressChart::GetLabel(int height) const {
    std::size_t stage = 0;
    while (stage + 1 < _offsets.size() && _offsets[stage + 1] <= height) ++stage;
    const int subStage = height - _offsets[stage] + 1;
    // The last stage has no trial label, since its sub-stages simply count on. With a count of 10
    // in the first stage, height 10 is sub-stage 11 and reads "1-trial".
    const bool trial = stage + 1 < _offsets.size() && subStage > _subStageCounts[stage];
    return std::to_string(stage + 1) + "-" + (trial ? std::string("trial") : std::to_string(subStage));
}

std::string ProgressChart::BuildSvg(const ProgressBand& band, const Text& text) const {
    const auto& points = band.points;
    // Without points the chart still gets its axes and one tick, on a range of 0 to 1.
    const int runs = points.empty() ? 1 : points.back().run;

    double low = 0;
    double high = 1;
    if (!points.empty()) {
        low = GetHeight(points.front().p10);
        high = low;
        // The 10th and 90th percentiles enclose the median, so these two bounds cover everything
        // drawn.
        for (const auto& point : points) {
            low = std::min(low, GetHeight(point.p10));
            high = std::max(high, GetHeight(point.p90));
        }
    }
    low = std::floor(low);
    // A band that stays on one height still gets a range of 1, which keeps the division in y from
    // being by zero.
    high = std::max(std::ceil(high), low + 1);

    const double plotWidth = Width - Left - Right;
    const double plotHeight = Height - Top - Bottom;
    // A single run sits in the middle of the axis, as runs - 1 would be a zero divisor.
    const auto x = [&](double run) { return Left + (runs <= 1 ? 0.5 : (run - 1) / (runs - 1)) * plotWidth; };
    // SVG counts y downwards, so low lands on the bottom edge of the plot and high on Top.
    const auto y = [&](double h) { return Top + plotHeight - (h - low) / (high - low) * plotHeight; };

    std::vector<ProgressBand::Point> plotted;
    if (points.size() <= MaxPlotted) {
        plotted = points;
    } else {
        // Spreads the picks evenly and keeps both ends: i = 0 gives index 0 and the last i gives
        // size - 1. The product comes before the integer division, so 2400 points give index 2 for
        // i = 1.
        for (std::size_t i = 0; i < MaxPlotted; ++i)
            plotted.push_back(points[i * (points.size() - 1) / (MaxPlotted - 1)]);
    }

    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << Width << "\" height=\"" << Height
        << "\" viewBox=\"0 0 " << Width << ' ' << Height
        << "\" font-family=\"DejaVu Sans, Verdana, sans-serif\">\n";
    svg << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    svg << "<text x=\"" << Left << "\" y=\"30\" font-size=\"18\" font-weight=\"bold\" fill=\"#202020\">"
        << Escape(text.title) << "</text>\n";
    if (!text.subtitle.empty()) {
        svg << "<text x=\"" << Left << "\" y=\"52\" font-size=\"12\" fill=\"#505050\">"
            << Escape(text.subtitle) << "</text>\n";
    }

    // Grid and y ticks: every chapter start is a dashed line, labelled where there is room; plain
    // ticks fill long stretches (the last chapter goes on without end).
    constexpr double MinTickGap = 16;  // pixels between two labels
    std::vector<int> labelled;
    // A height that is already labelled has distance 0 and is refused too, so no label appears
    // twice. Over a range of 100 the 420 pixels give 4.2 per step, so labels stand at least 4
    // steps apart.
    const auto hasRoom = [&](int h) {
        return std::none_of(labelled.begin(), labelled.end(),
                            [&](int other) { return std::abs(y(h) - y(other)) < MinTickGap; });
    };
    std::vector<int> chapterStarts;
    for (const int offset : _offsets) {
        if (offset >= low && offset <= high) chapterStarts.push_back(offset);
    }
    // Chapter starts claim their room before the plain ticks; one that finds none keeps its dashed
    // line without a label.
    for (const int h : chapterStarts) {
        if (hasRoom(h)) labelled.push_back(h);
    }
    const int yStep = NiceStep((high - low) / 8);
    // Starts at the first multiple of the step not below low: low 13 with step 5 gives 15.
    for (int h = static_cast<int>(std::ceil(low / yStep)) * yStep; h <= high; h += yStep) {
        if (h >= low && hasRoom(h)) labelled.push_back(h);
    }
    svg << "<g font-size=\"11\" fill=\"#404040\">\n";
    for (const int h : chapterStarts) {
        const std::string yText = Number(y(h));
        svg << "<line x1=\"" << Left << "\" x2=\"" << Width - Right << "\" y1=\"" << yText << "\" y2=\""
            << yText << "\" stroke=\"#b0b0b0\" stroke-dasharray=\"4 3\"/>\n";
    }
    for (const int h : labelled) {
        const std::string yText = Number(y(h));
        // A chapter start already has its dashed line, which a solid one would paint over.
        if (std::find(chapterStarts.begin(), chapterStarts.end(), h) == chapterStarts.end()) {
            svg << "<line x1=\"" << Left << "\" x2=\"" << Width - Right << "\" y1=\"" << yText << "\" y2=\""
                << yText << "\" stroke=\"#e6e6e6\"/>\n";
        }
        // SVG places text by its baseline, so 4 pixels down centres the label on its line.
        svg << "<text x=\"" << Left - 8 << "\" y=\"" << Number(y(h) + 4) << "\" text-anchor=\"end\">"
            << GetLabel(h) << "</text>\n";
    }
    // X ticks: run numbers.
    const int xStep = NiceStep(runs / 10.0);
    // Run 1 is ticked first, then the multiples of the step: 1, 10, 20 for a step of 10.
    for (int run = 1; run <= runs; run = run == 1 && xStep > 1 ? xStep : run + xStep) {
        const std::string xText = Number(x(run));
        svg << "<line x1=\"" << xText << "\" x2=\"" << xText << "\" y1=\"" << Height - Bottom << "\" y2=\""
            << Height - Bottom + 5 << "\" stroke=\"#404040\"/>\n";
        svg << "<text x=\"" << xText << "\" y=\"" << Height - Bottom + 19 << "\" text-anchor=\"middle\">"
            << run << "</text>\n";
    }
    svg << "</g>\n";

    if (!plotted.empty()) {
        svg << "<polygon fill=\"#4a90d9\" fill-opacity=\"0.25\" stroke=\"none\" points=\"";
        for (const auto& point : plotted)
            svg << Number(x(point.run)) << ',' << Number(y(GetHeight(point.p90))) << ' ';
        // The lower edge runs backwards, so the outline closes without crossing itself.
        for (auto it = plotted.rbegin(); it != plotted.rend(); ++it) {
            svg << Number(x(it->run)) << ',' << Number(y(GetHeight(it->p10))) << ' ';
        }
        svg << "\"/>\n";
        svg << "<polyline fill=\"none\" stroke=\"#1f5fa8\" stroke-width=\"2\" stroke-linejoin=\"round\" "
               "points=\"";
        for (const auto& point : plotted)
            svg << Number(x(point.run)) << ',' << Number(y(GetHeight(point.median))) << ' ';
        svg << "\"/>\n";
    }

    // Axes and their titles.
    svg << "<g stroke=\"#202020\" stroke-width=\"1\">\n"
        << "<line x1=\"" << Left << "\" x2=\"" << Left << "\" y1=\"" << Top << "\" y2=\"" << Height - Bottom
        << "\"/>\n"
        << "<line x1=\"" << Left << "\" x2=\"" << Width - Right << "\" y1=\"" << Height - Bottom << "\" y2=\""
        << Height - Bottom << "\"/>\n</g>\n";
    svg << "<text x=\"" << Left + plotWidth / 2 << "\" y=\"" << Height - 14
        << "\" font-size=\"13\" text-anchor=\"middle\" fill=\"#202020\">Run</text>\n";
    // The move is written before the turn, so the text rotates about its own anchor and not about
    // the picture's corner.
    svg << "<text transform=\"translate(20 " << Top + plotHeight / 2
        << ") rotate(-90)\" font-size=\"13\" text-anchor=\"middle\" fill=\"#202020\">"
           "Stage reached (chapter-sub-stage)</text>\n";

    // Legend.
    const double legendX = Width - Right - 250;
    svg << "<g font-size=\"12\" fill=\"#202020\">\n"
        << "<rect x=\"" << legendX << "\" y=\"" << Top - 30
        << "\" width=\"18\" height=\"10\" fill=\"#4a90d9\" "
        << "fill-opacity=\"0.25\"/>\n"
        << "<text x=\"" << legendX + 24 << "\" y=\"" << Top - 21 << "\">10th to 90th percentile</text>\n"
        << "<line x1=\"" << legendX << "\" x2=\"" << legendX + 18 << "\" y1=\"" << Top - 9 << "\" y2=\""
        << Top - 9 << "\" stroke=\"#1f5fa8\" stroke-width=\"2\"/>\n"
        << "<text x=\"" << legendX + 24 << "\" y=\"" << Top - 5 << "\">median of " << band.players
        << (band.players == 1 ? " player" : " players") << "</text>\n</g>\n";
    svg << "</svg>\n";
    return svg.str();
}

bool ProgressChart::Write(const std::string& path, const ProgressBand& band, const Text& text,
                          std::string& error) const {
    // The picture is built inside the callback, so no drawing is done for a path that cannot be
    // opened.
    return WriteReportFile(
        path, [&](std::ostream& file) { file << BuildSvg(band, text); }, error);
}

}  // namespace Mirefold::Kavo2::Simulation
