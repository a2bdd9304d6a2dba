#pragma once

#include "App/LaunchOptions.h"

#include <filesystem>

namespace Mirefold::Kavo2::App {

/// Runs the game for one launch: sets up logging, the data and content folders, the random seed
/// and the language, starts the platform (a window, or headless), builds the scenes, plays an
/// input script and traces events when asked, and drives the frame loop until the player quits
/// or the frame count is reached.
class GameHost {
public:
    /// `executablePath` locates the shipped content when `--content-dir` is not given.
    GameHost(LaunchOptions options, std::filesystem::path executablePath);

    /// The process exit code: 0 after a normal run, 1 when a requested screenshot, trace, recording or
    /// interface dump could not be written, 2 when the input script or recording cannot be read, 3 when the
    /// content folder holds no game content, 4 when a window was asked for and none could be opened
    /// (no display), 5 when the script failed (a click the interface refused).
    int Run();

private:
    LaunchOptions _options;
    std::filesystem::path _executablePath;
};

}  // namespace Mirefold::Kavo2::App
