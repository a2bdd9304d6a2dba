#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Mirefold::Kavo2::App {

/// How the game was asked to start, from its command line. Every field has the value a plain
/// `kavo2` launch uses.
struct LaunchOptions {
    bool fullscreen = false;
    /// `--windowed` or `--fullscreen` was given: it wins over the display saved in the settings.
    bool displayGiven = false;
    int windowWidth = 1280;
    int windowHeight = 720;
    /// Folder of the save file, the log and the analytics events; empty = the default folder.
    std::string dataDir;
    /// Folder of the shipped content; empty = found next to the executable.
    std::string contentDir;
    /// Remote configuration to apply once at start; empty = `remote_config.json` in the data folder.
    std::string remoteConfigFile;
    bool offline = false;
    std::string language = "en";
    /// `--lang` was given: it wins over the language saved in the settings.
    bool languageGiven = false;
    bool headless = false;
    /// Frames to run before quitting; 0 = until the player quits.
    int frames = 0;
    std::optional<std::uint32_t> seed;
    std::string scriptFile;
    /// Write the session (seed, save at start, every input with its frame) here for `--script`.
    std::string recordFile;
    std::string traceEventsFile;
    std::string screenshotFile;
    /// Write the shown interface as JSON here at each screenshot and at exit; empty = never.
    std::string dumpUiFile;
    bool verbose = false;
    /// Also write every screenshot as seen with deuteranopia and with protanopia.
    bool colourVisionShots = false;
    bool help = false;
    /// Print the game's version and quit.
    bool version = false;
    /// Development: start straight in a run of the saved progress instead of the demonstration.
    bool run = false;
    /// Development: show the menu's demonstration (the default when no run is asked for).
    bool autoplay = false;
    /// Development: the run is the next chapter's trial.
    bool trial = false;
    /// Development: play this chapter (and sub-stage) instead of the saved progress.
    std::optional<int> stage;
    std::optional<int> subStage;
    /// Development: the bot plays (it taps a lane when its head enemy is marked).
    bool bot = false;
    /// Development: the bot's answer to the revive offer.
    bool botRevives = false;
    /// Development: frame ranges in which the bot taps no lane, and the file it notes its taps in
    /// as input-script actions (a scripted session's lane taps and lessons).
    std::vector<std::pair<int, int>> botRest;
    std::string botTapLog;
    /// Show the figures' viewer instead of the game.
    bool animViewer = false;
    /// Development: show the interface's showcase (every button, popup and overlay) over the street.
    bool uiShowcase = false;
    /// Development: show the main menu over the street, driven as the application's states drive it.
    bool menuPreview = false;
    /// Development: write the interface's gallery (PNGs at two sizes and their dumps) to this folder
    /// and quit, on a throw-away save; empty = none.
    std::string uiGalleryFolder;
    /// Development: write a contact sheet of the animations to this PNG and quit; empty = none.
    std::string animSheetFile;
    /// Development: the sheet shows only animations whose names start with this.
    std::string animSheetPrefix;
    /// Development: show the frame-rate recorder's figures on screen and log them at exit.
    bool fps = false;
};

/// The outcome of reading a command line: the options, or the reason they could not be read.
struct LaunchOptionsResult {
    LaunchOptions options;
    /// Empty when the command line was understood.
    std::string error;
    bool IsValid() const { return error.empty(); }
};

/// Reads the arguments after the program name. Unknown options, missing or malformed values are
/// reported in `error` rather than guessed.
LaunchOptionsResult ParseLaunchOptions(const std::vector<std::string>& arguments);

/// The `--help` text.
std::string GetLaunchOptionsUsage();

}  // namespace Mirefold::Kavo2::App
