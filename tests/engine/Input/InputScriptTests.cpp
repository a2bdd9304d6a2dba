/*
 * Checks scripts that drive the application from a JSON list of timed actions. Parse turns the
 * text into a script or an error that names the faulty entry, counting from 1; the player then
 * gets Apply once per frame with the frame number, the time and the viewport size. Input actions
 * go straight into the InputState, while clicks, screenshots and quitting go out through
 * callbacks. The first click that is refused stops the script for good.
 */
#include "engine/Input/InputScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Mirefold::Engine;

namespace {

// Uses EXPECT because a fatal ASSERT can't be used in a function that returns a value. The empty
// script lets the test go on and report its own failures too.
InputScript ParseOrFail(std::string_view json) {
    std::string error;
    auto script = InputScript::Parse(json, error);
    EXPECT_TRUE(script.has_value()) << error;
    return script.value_or(InputScript{});
}

}  // namespace

TEST(InputScript, ActionsFireWhenTheirFrameOrTimeComesInFileOrderForTies) {
    std::vector<std::string> log;
    // An entry waits for a frame or for a time. The first one here is due last, so an entry that
    // is still waiting must not hold back those after it.
    InputScriptPlayer player(ParseOrFail(R"([
        {"at": 0.5, "press": "Canvas/Play"},
        {"frame": 2, "screenshot": "a.png"},
        {"frame": 2, "press": "Canvas/Second"},
        {"at": 0.1, "quit": true}
    ])"),
                             {.click =
                                  [&](const std::string& p) {
                                      log.push_back("press " + p);
                                      // An empty string means that the click worked; any other
                                      // text is the reason for refusing it. "press" entries arrive
                                      // through this callback as well.
                                      return std::string();
                                  },
                              .screenshot = [&](const std::string& f) { log.push_back("shot " + f); },
                              .quit = [&] { log.push_back("quit"); },
                              .failed = {}});
    InputState input;
    player.Apply(1, 0.0, {100, 100}, input);
    EXPECT_TRUE(log.empty());
    // At frame 2 and 0.2 s, both frame entries and the one for 0.1 s are due. They run in file
    // order, which puts "quit" last although its time came first.
    player.Apply(2, 0.2, {100, 100}, input);
    EXPECT_EQ(log, (std::vector<std::string>{"shot a.png", "press Canvas/Second", "quit"}));
    EXPECT_FALSE(player.IsFinished());
    player.Apply(3, 0.5, {100, 100}, input);
    EXPECT_EQ(log.back(), "press Canvas/Play");
    EXPECT_TRUE(player.IsFinished());
}

TEST(InputScript, AClickItsHandlerRefusesFailsTheScriptOnceAndStopsIt) {
    std::vector<std::string> failures;
    int quits = 0;
    InputScriptPlayer player(
        ParseOrFail(R"([
        {"frame": 1, "click": "Menu/Play"},
        {"at": 0.25, "click": "Menu/Gone"},
        {"frame": 9, "quit": true}
    ])"),
        {.click = [](const std::string& p) { return p == "Menu/Gone" ? "no such element" : ""; },
         .screenshot = {},
         .quit = [&] { ++quits; },
         .failed = [&](const std::string& f) { failures.push_back(f); }});
    InputState input;
    // Frame 3 is the first past 0.25 s, at 0.3 s, and there the second click is refused. The
    // remaining frames neither report it again nor reach the quit of frame 9.
    for (int frame = 1; frame <= 10; ++frame) player.Apply(frame, frame * 0.1, {100, 100}, input);
    EXPECT_EQ(failures, (std::vector<std::string>{"action 2 (at 0.25 s): no such element"}));
    EXPECT_TRUE(player.HasFailed());
    EXPECT_EQ(player.GetFailure(), failures[0]);
    EXPECT_EQ(quits, 0);
}

TEST(InputScript, TapsKeysAndButtonsReachTheInputOfTheirFrame) {
    InputScriptPlayer player(ParseOrFail(R"([
        {"frame": 1, "tapViewport": [0.75, 0.5]},
        {"frame": 1, "key": "Left"},
        {"frame": 1, "gamepad": "RightShoulder"},
        {"frame": 2, "tap": [10, 20]}
    ])"),
                             {});
    InputState input;
    // BeginFrame comes before Apply, because it clears the presses of the frame before and would
    // wipe out the scripted ones too.
    input.BeginFrame();
    player.Apply(1, 0.0, {1280, 720}, input);
    EXPECT_TRUE(input.WasPrimaryPressedThisFrame());
    // Viewport positions are fractions of the size: 0.75 * 1280 = 960 and 0.5 * 720 = 360. A plain
    // "tap", as in frame 2, is already in pixels.
    EXPECT_EQ(input.GetPointerPosition(), (Vector2{960, 360}));
    EXPECT_TRUE(input.GetKeyDown(Key::Left));
    EXPECT_TRUE(input.GetGamepadButtonDown(GamepadButton::RightShoulder));
    input.BeginFrame();
    player.Apply(2, 0.0, {1280, 720}, input);
    EXPECT_EQ(input.GetPointerPosition(), (Vector2{10, 20}));
}

TEST(InputScript, AMalformedScriptIsRefusedNamingTheEntry) {
    // Messages are compared whole, so a change of wording must be made here as well. The last case
    // nests 100,000 brackets: it must come back as an ordinary error, not use up the stack in a
    // recursive parser.
    const struct {
        std::string json;
        const char* error;
    } cases[] = {
        {"not json", "the script is not valid JSON"},
        {R"({"at": 1})", "the script must be a JSON list of actions"},
        {R"([{"tap": [1, 2]}])", "action 1 needs exactly one of \"frame\" and \"at\""},
        {R"([{"at": 1, "frame": 2, "quit": true}])", "action 1 needs exactly one of \"frame\" and \"at\""},
        {R"([{"at": -1, "quit": true}])", "action 1 has a bad \"at\""},
        {R"([{"frame": 0, "quit": true}])", "action 1 has a bad \"frame\""},
        {R"([{"at": 1, "quit": true}, {"at": 2, "key": "Hyper"}])", "action 2 names an unknown \"key\""},
        {R"([{"at": 1, "tap": [1]}])", "action 1 has a bad \"tap\" (expected [x, y] in pixels)"},
        {R"([{"at": 1, "gamepad": "Z"}])", "action 1 names an unknown \"gamepad\" button"},
        {R"([{"at": 1, "press": ""}])", "action 1 has a bad \"press\""},
        {R"([{"at": 1}])",
         "action 1 needs exactly one action (tap, tapViewport, key, gamepad, click, screenshot, quit)"},
        {R"([{"at": 1, "quit": true, "key": "A"}])",
         "action 1 needs exactly one action (tap, tapViewport, key, gamepad, click, screenshot, quit)"},
        {R"([{"at": 1, "screenshot": "/home/player/.bashrc"}])",
         "action 1 has a \"screenshot\" path that leaves the data folder (it must be relative, without "
         "\"..\")"},
        {R"([{"at": 1, "screenshot": "../outside.png"}])",
         "action 1 has a \"screenshot\" path that leaves the data folder (it must be relative, without "
         "\"..\")"},
        {R"([{"at": 1, "screenshot": "shots/../../outside.png"}])",
         "action 1 has a \"screenshot\" path that leaves the data folder (it must be relative, without "
         "\"..\")"},
        {R"([{"at": 1, "screenshot": "shots\\..\\x.png"}])",
         "action 1 has a \"screenshot\" path that leaves the data folder (it must be relative, without "
         "\"..\")"},
        {std::string("[") + std::string(100000, '[') + std::string(100000, ']') + "]",
         "the script is not valid JSON"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.json, error).has_value()) << c.json;
        EXPECT_EQ(error, c.error) << c.json;
    }
}

TEST(InputScript, ScreenshotsInsideTheFolderAreAccepted) {
    // Two dots matter only as a whole part of the path, so "a..b.png" is an ordinary name.
    for (const char* path : {"shot.png", "shots/run.png", "a..b.png", "./x.png"}) {
        EXPECT_TRUE(InputScript::IsInsideFolder(path)) << path;
    }
    // The empty path is refused too, and a backslash is enough for refusal even without "..",
    // since some systems read it as a separator.
    for (const char* path : {"", "/tmp/x.png", "..", "a/../../x.png", "a\\b.png"}) {
        EXPECT_FALSE(InputScript::IsInsideFolder(path)) << path;
    }
}

TEST(InputScript, KeyNamesCoverLettersDigitsAndNamedKeys) {
    EXPECT_EQ(InputScript::ParseKey("A"), Key::A);
    EXPECT_EQ(InputScript::ParseKey("D"), Key::D);
    EXPECT_EQ(InputScript::ParseKey("7"), Key::Num7);
    EXPECT_EQ(InputScript::ParseKey("Right"), Key::Right);
    // Names are case-sensitive: "A" is a key and "a" is not. Unknown is the answer for whatever
    // has no match, the empty name included.
    EXPECT_EQ(InputScript::ParseKey("a"), Key::Unknown);
    EXPECT_EQ(InputScript::ParseKey(""), Key::Unknown);
}
