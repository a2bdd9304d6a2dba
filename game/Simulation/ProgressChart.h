#pragma once

#include "Simulation/ProgressBand.h"

#include <string>
#include <vector>

namespace Mirefold::Kavo2::Simulation {

/// A chart of a progress band as a stand-alone SVG picture that any browser opens: runs along the
/// x axis, progress up the y axis, the band between the 10th and 90th percentile shaded and the
/// median drawn over it, with axes, ticks, labels, a title and a legend.
///
/// Progress is drawn on a chapter scale rather than as the raw cumulative stage (which jumps by
/// 10000 per chapter): each chapter takes as much height as it has sub-stages plus its trial, so a
/// step up the chart is one run won anywhere in the game. Ticks read "chapter-sub-stage" as the
/// game shows them (chapters from 1).
class ProgressChart {
public:
    struct Text {
        std::string title = "Progress of simulated players";
        /// A second line under the title (seed, settings), may be empty.
        std::string subtitle;
    };

    /// `subStageCounts`: regular sub-stages per stage, from the stage difficulty settings.
    explicit ProgressChart(std::vector<int> subStageCounts);

    /// The height of a position on the chapter scale: 0 for stage 0 sub-stage 1, one step per
    /// sub-stage and per trial position. Positions past the table stay in its last stage.
    double GetHeight(int cumulativeStage) const;
    /// The "chapter-sub-stage" label of a height on that scale ("1-1" at 0).
    std::string GetLabel(int height) const;

    /// The whole SVG document.
    std::string BuildSvg(const ProgressBand& band, const Text& text) const;
    /// Writes `BuildSvg` to `path`; false, with `error` set, when it cannot be written.
    bool Write(const std::string& path, const ProgressBand& band, const Text& text, std::string& error) const;

private:
    std::vector<int> _subStageCounts;
    /// Height of sub-stage 1 of each stage.
    std::vector<int> _offsets;
};

}  // namespace Mirefold::Kavo2::Simulation
