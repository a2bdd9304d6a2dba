/*
 * Turns command-line arguments into launch options, or into a message saying why they were
 * refused, and supplies the help text. Parsing looks each name up in one of two tables, flags
 * without a value and options with one, whose entries write straight into the result. A bad
 * argument ends parsing at once. Only when the whole line has been read are combinations checked,
 * since options may come in any order. Some choices also switch on a run, and the last checks
 * depend on that having happened.
 */
#include "App/LaunchOptions.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <map>

namespace Mirefold::Kavo2::App {
namespace {

// Accepts the text only if the number fills it completely: "12" passes, while "12x", " 12" and
// "+12" fail. A number too large for the type is refused, and so is a minus sign when the type is
// unsigned. After a failure the value may still have been written, as with "12x", which leaves 12
// behind, so callers must go by the returned result.
template <typename Int>
bool TryParseInt(const std::string& text, Int& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && last == end;
}

// Splits at the first lower-case x: "1280x720" gives 1280 and 720, while "1280x720x2" fails
// because "720x2" is not a whole number. The outputs are written before the range check, so a
// refused size can leave them changed.
bool TryParseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    if (!TryParseInt(text.substr(0, x), width) || !TryParseInt(text.substr(x + 1), height)) return false;
    return width >= 320 && height >= 240 && width <= 16384 && height <= 16384;
}

}  // namespace

// Reading starts at index 0, so the program's own name must already have been removed from the
// arguments. Options read before an error keep their values in the result, which makes the error
// the thing to test before using them.
LaunchOptionsResult ParseLaunchOptions(const std::vector<std::string>& arguments) {
    LaunchOptionsResult result;
    LaunchOptions& o = result.options;

    using Flag = std::function<void()>;
    // The entries hold references to the local result, so the table must not outlive this call. Of
    // --windowed and --fullscreen the later one wins, and displayGiven records that either was
    // given at all.
    const std::map<std::string, Flag> flags = {
        {"--windowed", [&] { o.fullscreen = false, o.displayGiven = true; }},
        {"--fullscreen", [&] { o.fullscreen = true, o.displayGiven = true; }},
        {"--offline", [&] { o.offline = true; }},
        {"--headless", [&] { o.headless = true; }},
        {"--verbose", [&] { o.verbose = true; }},
        {"--colour-vision-shots", [&] { o.colourVisionShots = true; }},
        {"--help", [&] { o.help = true; }},
        {"-h", [&] { o.help = true; }},
        {"--version", [&] { o.version = true; }},
        {"--anim-viewer", [&] { o.animViewer = true; }},
        {"--ui-showcase", [&] { o.uiShowcase = true; }},
        {"--menu-preview", [&] { o.menuPreview = true; }},
        {"--run", [&] { o.run = true; }},
        {"--autoplay", [&] { o.autoplay = true; }},
        {"--trial", [&] { o.trial = true; }},
        {"--bot", [&] { o.bot = true; }},
        {"--fps", [&] { o.fps = true; }},
    };
    // Each valued option reads its text and says whether it was acceptable.
    using Valued = std::function<bool(const std::string&)>;
    // Builds a setter for one text field. The field is captured by reference and must outlive the
    // setter, which holds here because the fields belong to the result. An empty value, as in
    // "--script=", is refused.
    const auto text = [](std::string& field) {
        return [&field](const std::string& v) {
            field = v;
            return !v.empty();
        };
    };
    // Names here must differ from those in the flag table: a flag written with "=value" is looked
    // up in this table and has to be missing from it to be refused.
    const std::map<std::string, Valued> valued = {
        {"--size", [&](const std::string& v) { return TryParseSize(v, o.windowWidth, o.windowHeight); }},
        {"--data-dir", text(o.dataDir)},
        {"--content-dir", text(o.contentDir)},
        {"--remote-config", text(o.remoteConfigFile)},
        {"--lang",
         [&](const std::string& v) {
             // Only emptiness is checked at this point; whether the code names a known language is
             // not decided here.
             o.languageGiven = true;
             return text(o.language)(v);
         }},
        {"--frames", [&](const std::string& v) { return TryParseInt(v, o.frames) && o.frames >= 0; }},
        {"--seed",
         [&](const std::string& v) {
             // Parsed into an unsigned local first, so "-1" and numbers above 4294967295 are
             // refused and leave the option's seed untouched.
             std::uint32_t seed = 0;
             if (!TryParseInt(v, seed)) return false;
             o.seed = seed;
             return true;
         }},
        {"--stage",
         [&](const std::string& v) {
             int stage = 0;
             // Within the positions a save can hold, so that the stage arithmetic stays in range.
             if (!TryParseInt(v, stage) || stage < 0 || stage > 99999) return false;
             o.stage = stage;
             return true;
         }},
        {"--substage",
         [&](const std::string& v) {
             // Counts from 1, because sub-stage 0 stands for the trial, which has its own flag.
             int subStage = 0;
             if (!TryParseInt(v, subStage) || subStage < 1 || subStage > 99999) return false;
             o.subStage = subStage;
             return true;
         }},
        {"--revive",
         [&](const std::string& v) {
             if (v != "yes" && v != "no") return false;
             o.botRevives = v == "yes";
             return true;
         }},
        {"--bot-rest",
         [&](const std::string& v) {
             // "FIRST-LAST[,FIRST-LAST...]", frames.
             std::size_t from = 0;
             // The comparison includes the end of the text so that an empty last piece is still
             // examined. "10-20,30-40" has 11 characters: the first pass reads "10-20" and moves
             // to 6, the second reads "30-40" and moves to 12, which ends the loop. "10-20," comes
             // back at 6 with an empty piece and is refused, as is an empty value.
             while (from <= v.size()) {
                 const std::size_t comma = std::min(v.find(',', from), v.size());
                 const std::string range = v.substr(from, comma - from);
                 const auto dash = range.find('-');
                 int first = 0, last = 0;
                 // The first dash separates the two numbers, so "-5-10" fails on its empty first
                 // half. "5-5" is a valid rest, since the last frame may equal the first.
                 if (dash == std::string::npos || !TryParseInt(range.substr(0, dash), first) ||
                     !TryParseInt(range.substr(dash + 1), last) || first < 0 || last < first)
                     return false;
                 // Ranges are appended, so repeating the option adds to the earlier ones. Neither
                 // overlap nor order between ranges is checked.
                 o.botRest.emplace_back(first, last);
                 from = comma + 1;
             }
             return true;
         }},
        {"--bot-tap-log", text(o.botTapLog)},
        {"--script", text(o.scriptFile)},
        {"--record", text(o.recordFile)},
        {"--trace-events", text(o.traceEventsFile)},
        {"--screenshot", text(o.screenshotFile)},
        {"--dump-ui", text(o.dumpUiFile)},
        {"--anim-sheet", text(o.animSheetFile)},
        {"--anim-only", text(o.animSheetPrefix)},
        {"--ui-gallery", text(o.uiGalleryFolder)},
    };

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> value;
        // Both "--frames 10" and "--frames=10".
        if (const auto equals = name.find('='); name.starts_with("--") && equals != std::string::npos) {
            // Only the first equals sign splits, so a value may contain more of them:
            // "--script=a=b" gives the value "a=b".
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        // A flag given a value does not match here and falls through to the valued options, so
        // "--offline=1" ends as an unknown option.
        if (auto flag = flags.find(name); flag != flags.end() && !value) {
            flag->second();
            continue;
        }
        auto option = valued.find(name);
        if (option == valued.end()) {
            // Quotes the argument as it was typed, including any "=value" part already cut from
            // the name.
            result.error = "unknown option '" + arguments[i] + "'";
            return result;
        }
        if (!value) {
            if (i + 1 >= arguments.size()) {
                result.error = "option '" + name + "' needs a value";
                return result;
            }
            // The next argument is taken whatever it looks like, so "--stage -1" reaches the range
            // check and is reported as an invalid value. Advancing the index keeps the value from
            // being read as an option in the next pass.
            value = arguments[++i];
        }
        if (!option->second(*value)) {
            result.error = "invalid value '" + *value + "' for option '" + name + "'";
            return result;
        }
    }
    // A screenshot is of a given frame: without a frame count there is no last frame to take.
    if (!o.screenshotFile.empty() && o.frames == 0) result.error = "option '--screenshot' needs '--frames N'";
    // From here on a failed check does not return, and a later one replaces the message.
    // "--substage 2 --trial" without a stage first gets the message about the missing stage, then
    // ends with the one about the trial.
    if (o.run && o.autoplay) result.error = "options '--run' and '--autoplay' exclude each other";
    if (o.subStage && !o.stage) result.error = "option '--substage' needs '--stage S'";
    if (o.subStage && o.trial)
        result.error = "a trial is sub-stage 0: '--substage' and '--trial' exclude each other";
    if ((!o.botRest.empty() || !o.botTapLog.empty()) && !o.bot)
        result.error = "options '--bot-rest' and '--bot-tap-log' need '--bot'";
    // The stage and trial choices only make sense for a run.
    if ((o.stage || o.trial || o.bot) && !o.autoplay) o.run = true;
    // Has to follow the line that implies a run: "--menu-preview --stage 3" is refused only
    // because the stage has just switched the run on.
    if (o.menuPreview && (o.run || o.animViewer || o.uiShowcase || !o.uiGalleryFolder.empty()))
        result.error = "the menu's preview plays no run of its own and shows no other screen";
    // Also relies on the implied run, so "--ui-showcase --bot" is refused. The showcase and the
    // gallery do not exclude each other here.
    if ((o.uiShowcase || !o.uiGalleryFolder.empty()) && (o.run || o.animViewer))
        result.error = "the interface's showcase and gallery play no run and show no viewer";
    return result;
}

// The text is printed exactly as laid out in the raw string, line breaks and indentation included.
// It is not generated from the parser's tables, so adding or renaming an option means editing both
// places, and the defaults it quotes must be kept in step by hand.
std::string GetLaunchOptionsUsage() {
    return R"(Usage: kavo2 [options]

Starts Kavo2 in a window.

Display:
  --windowed             play in a window (the default)
  --fullscreen           play full screen (F11 or Alt+Enter toggles while playing); without
                         --windowed or --fullscreen the choice made in the settings is used
  --size WxH             window size in pixels (default 1280x720)

Data:
  --data-dir DIR         folder of the save file, log and analytics events
                         (default $XDG_DATA_HOME/kavo2, or ~/.local/share/kavo2)
  --content-dir DIR      folder of the game's content (default: next to the program)
  --remote-config FILE   tuning overrides to apply at start (default: remote_config.json
                         in the data folder, when present)
  --offline              behave as if the device had no network
  --lang CODE            language of the texts: en (English) or de (German); default: the
                         one chosen in the settings, else en

Automation:
  --headless             no window and no sound device; fixed 1/60 s frames
  --frames N             quit after N frames
  --seed N               seed the game's random numbers (reproducible runs)
  --script FILE          play a JSON list of timed actions (taps, keys, clicks, screenshots),
                         or replay a session written by --record (its seed and save with it)
  --record FILE          write this session (seed, save, every input with its frame) to FILE;
                         frames step by a fixed 1/60 s so that --script FILE replays it exactly
  --trace-events FILE    write every game event as one JSON line
  --screenshot FILE      write a PNG of the last frame (with --frames)
  --colour-vision-shots  also write each screenshot as seen with deuteranopia and protanopia
                         (shot.deuteranopia.png, shot.protanopia.png)
  --dump-ui FILE         write the shown interface as JSON at each screenshot and at exit
  --verbose              log more than errors
  --help                 show this text
  --version              show the game's version

Development:
  --run                  once the menu is reached, press its button: the trial when one is
                         due, else play (a new save's first run comes first anyway); with
                         --headless the game quits once the run's results are collected by
                         --bot or have been shown, unless --frames N says otherwise
  --autoplay             show the menu's demonstration run (the default without --run)
  --stage S              the run plays chapter S (its first sub-stage unless --substage)
  --substage N           ... and its sub-stage N (1 or more)
  --trial                the run is a trial: the boss of the next chapter, or of chapter S
  --bot                  a simple bot plays the run: it taps a lane when its head enemy is
                         marked, declines the revive offer unless --revive yes, and
                         collects the results
  --revive yes|no        the bot's answer to the revive offer (default no)
  --bot-rest F-L[,F-L]   the bot taps no lane from frame F to frame L
  --bot-tap-log FILE     the bot notes each of its taps in FILE as an action of a --script
                         (lane taps and lessons) and leaves the revive offer and the end of
                         a run to the --script it plays along with
  --anim-viewer          show the figures' viewer: every animation with its weapon in hand,
                         a cape, an enemy and falling ragdolls (Right/Left: next/previous
                         animation, Space: drop a ragdoll); with --headless, --frames N and
                         --screenshot FILE it writes a picture of frame N
  --anim-sheet FILE      write a PNG contact sheet of every animation's key poses and quit
  --anim-only PREFIX     the sheet shows only animations whose names start with PREFIX
  --ui-showcase          show every kind of button, popup, toast and the screen transition over
                         the street's demonstration, to try them by hand or drive them with a
                         --script of clicks
  --menu-preview         show the main menu over the street's demonstration, its play and trial
                         buttons starting runs, to try it by hand or drive it with a --script
  --ui-gallery DIR       write pictures of the interface (every popup kind, the toast, the
                         switches and every button state) at 1280x720 and 2340x1080 with their
                         interface dumps to DIR, on a throw-away save, and quit
  --fps                  show the frame rate in the top-right corner (average, highest and
                         lowest since the start, and the frame time) and log it at exit
)";
}

}  // namespace Mirefold::Kavo2::App
