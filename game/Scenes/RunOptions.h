#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Mirefold::Kavo2::Scenes {

/// How the main scene starts and who plays, from the launch options.
struct RunOptions {
    /// The menu's demonstration (a tap or Enter starts a run) or straight into a run.
    enum class Start { Demonstration, Run };
    Start start = Start::Demonstration;
    /// The run is the next chapter's trial.
    bool trial = false;
    /// Development: play this chapter (and sub-stage) instead of the saved progress.
    std::optional<int> stage{};
    std::optional<int> subStage{};
    /// The bot plays: it taps a lane whenever its head enemy is marked.
    bool bot = false;
    /// The bot only answers the revive offer and never taps (a replay of a bot's session, whose
    /// taps are in the recording).
    bool botAnswersOnly = false;
    /// The bot's answer to the revive offer.
    bool botRevives = false;
    /// Frame ranges in which the bot taps no lane; the file it notes its taps in (`RunBot`).
    std::vector<std::pair<int, int>> botRest{};
    std::string botTapLog{};
    /// Quit once a run is over and its end has been shown (headless runs).
    bool quitWhenOver = false;
};

}  // namespace Mirefold::Kavo2::Scenes
