/*
 * Drives the application loop through a backend whose platform notices, window role and renderer
 * start-up are set by each test, then checks the effect on engine, components and presents. Within
 * a frame the hook runs before the components update, and the picture is rendered and presented
 * after that, if the loop lets it through. The backend counts polls, presents, undrawn frames and
 * waits; the rest is read from the shared Time, Input and RenderSystem. Backend and engine are
 * declared before the loop that uses them, so the loop is destroyed first.
 */
#include "engine/Core/Engine.h"
#include "engine/Core/HookRecorder.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"
#include "engine/Core/Transform.h"
#include "engine/Platform/ApplicationLoop.h"
#include "engine/Platform/HeadlessBackend.h"
#include "engine/Scene/CameraComponent.h"
#include "engine/Scene/Input.h"
#include "engine/Scene/RenderSystem.h"
#include "engine/Scene/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

using namespace Mirefold::Engine;

namespace {

/// The headless platform with platform notices scripted by frame (1 = the first poll).
class ScriptedBackend final : public Backend {
public:
    explicit ScriptedBackend(BackendOptions options) : _inner(options) {}
    std::map<int, std::vector<PlatformEvent>> script;
    int polls = 0, presents = 0;
    /// Plays a window: it draws every frame and its presents are what a player sees.
    bool window = false;

    // The window flag works in two places: here it turns the headless answer off, and in
    // WantsFrame it asks for each frame without consulting the inner backend.
    bool IsHeadless() const override { return !window; }
    void PollEvents(InputState& input, std::vector<PlatformEvent>& events) override {
        _inner.PollEvents(input, events);
        ++polls;
        // The count has already risen, so key 1 matches the first poll. Scripted notices are
        // appended after whatever the inner backend reported.
        if (const auto it = script.find(polls); it != script.end())
            events.insert(events.end(), it->second.begin(), it->second.end());
    }
    /// Plays a window whose renderer is still starting: it leaves the frames the loop allows undrawn
    /// and waits for the renderer at the first frame it does not (as the desktop window does).
    bool rendererStarting = false;
    int undrawn = 0, waits = 0;

    void SetUndrawnFrames(std::function<bool()> allowed) override { _undrawnAllowed = std::move(allowed); }
    bool WasLastFrameDrawn() const override { return _drawn; }
    // While the renderer is starting, the loop's predicate decides: if it allows an undrawn frame,
    // the call returns before the inner backend sees the list. Otherwise the start-up ends, one
    // wait is counted, and the same call goes on to draw, so the frame that waited is not lost.
    void Render(const DrawList& list, const Camera& camera) override {
        // Set again on each call, so one undrawn frame does not mark the later ones as undrawn.
        _drawn = true;
        if (rendererStarting) {
            if (_undrawnAllowed && _undrawnAllowed()) {
                _drawn = false;
                ++undrawn;
                return;
            }
            rendererStarting = false;
            ++waits;
        }
        _inner.Render(list, camera);
    }
    bool WantsFrame() const override { return window || _inner.WantsFrame(); }
    void Present() override { ++presents; }
    void RequestScreenshot(std::string path) override { _inner.RequestScreenshot(std::move(path)); }
    bool WasScreenshotSaved() const override { return _inner.WasScreenshotSaved(); }
    int GetWidth() const override { return _inner.GetWidth(); }
    int GetHeight() const override { return _inner.GetHeight(); }
    float GetDpiScale() const override { return 1; }
    float GetDpi() const override { return 96; }
    int GetRefreshRate() const override { return 60; }
    void SetFullscreen(bool) override {}
    bool IsFullscreen() const override { return false; }
    std::string GetRendererName() const override { return "scripted"; }
    std::unique_ptr<AudioBackend> CreateAudioBackend() override { return _inner.CreateAudioBackend(); }

private:
    HeadlessBackend _inner;
    std::function<bool()> _undrawnAllowed;
    // Starts true, so asking before the first Render does not report a skipped frame.
    bool _drawn = true;
};

BackendOptions Small() {
    BackendOptions options;
    options.headless = true;
    options.width = 64;
    options.height = 48;
    return options;
}

/// Reads the size from a PNG's header.
std::pair<int, int> PngSize(const std::string& path) {
    // A PNG opens with an 8-byte signature, then the header chunk's 4-byte length and 4-byte type,
    // so the width lies at byte 16 and the height at byte 20. Both are big-endian: 0, 0, 0, 64
    // reads as 64. A file that cannot be opened leaves the zeroed buffer and gives 0 by 0.
    std::ifstream file(path, std::ios::binary);
    unsigned char header[24] = {};
    file.read(reinterpret_cast<char*>(header), sizeof header);
    auto word = [&](int at) {
        return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
    };
    return {word(16), word(20)};
}

TEST(ApplicationLoop, RunsTheAskedNumberOfFramesAtTheFixedDeltaHeadless) {
    ScriptedBackend backend(Small());
    Engine engine;
    ApplicationLoopSettings settings;
    settings.maxFrames = 12;
    ApplicationLoop loop(backend, engine, settings);
    EXPECT_EQ(loop.Run(), 12);
    EXPECT_EQ(Time::GetFrameCount(), 12);
    EXPECT_NEAR(Time::GetTime(), 12.0 / 60.0, 1e-6);
    EXPECT_EQ(backend.presents, 12);
    // The frame budget is spent, so a further frame is refused.
    EXPECT_FALSE(loop.RunFrame());
    EXPECT_EQ(RenderSystem::Get().GetScreenWidth(), 64);
}

TEST(ApplicationLoop, AQuitNoticeTellsTheComponentsAndStops) {
    ScriptedBackend backend(Small());
    backend.script[3] = {{PlatformEvent::Type::Quit}};
    // Declared before the engine so that it outlives the components that write to it.
    std::vector<std::string> journal;
    Engine engine;
    SceneObject::Create("Game").AddComponent<Testing::HookRecorder>(journal, "g");
    ApplicationLoop loop(backend, engine);
    // The notice comes with the third poll, and that frame is not counted: only the two before it
    // are.
    EXPECT_EQ(loop.Run(), 2);
    EXPECT_TRUE(loop.IsStopped());
    EXPECT_EQ(journal.back(), "g.Quit");
}

TEST(ApplicationLoop, TheGameCanAskToQuit) {
    ScriptedBackend backend(Small());
    Engine engine;
    ApplicationLoop loop(backend, engine);
    loop.SetFrameHook([&](int frame, InputState&) {
        if (frame == 5) engine.RequestQuit();
    });
    // Unlike a quit notice, a request made from inside frame 5 lets that frame finish and count.
    EXPECT_EQ(loop.Run(), 5);
}

TEST(ApplicationLoop, PauseAndResumeArriveAsPauseAndFocusNotices) {
    ScriptedBackend backend(Small());
    // Two pauses in one poll must reach the components as a single pause, so the expected list
    // holds each notice once.
    backend.script[2] = {{PlatformEvent::Type::Pause}, {PlatformEvent::Type::Pause}};
    backend.script[4] = {{PlatformEvent::Type::Resume}};
    std::vector<std::string> journal;
    Engine engine;
    SceneObject::Create("Game").AddComponent<Testing::HookRecorder>(journal, "g");
    ApplicationLoopSettings settings;
    // One frame more than the resume at poll 4, so the run gets past it and still ends.
    settings.maxFrames = 5;
    ApplicationLoop loop(backend, engine, settings);
    loop.Run();
    std::vector<std::string> notices;
    for (const std::string& line : journal)
        if (line.find("Pause") != std::string::npos || line.find("Focus") != std::string::npos)
            notices.push_back(line);
    // The order is mirrored: focus goes before the pause begins and returns after the pause has
    // ended.
    EXPECT_EQ(notices, (std::vector<std::string>{"g.Focus(false)", "g.Pause(true)", "g.Pause(false)",
                                                 "g.Focus(true)"}));
}

TEST(ApplicationLoop, TheFrameHookInjectsInputThatUpdateSees) {
    ScriptedBackend backend(Small());
    Engine engine;
    std::vector<int> pressedFrames;
    struct Reader : Component {
        std::vector<int>* frames = nullptr;
        void Update() override {
            if (Input::WasPrimaryPressedThisFrame()) frames->push_back(Time::GetFrameCount());
        }
    };
    // The pointer is set before the loop runs, so the first Update already finds it.
    SceneObject::Create("Reader").AddComponent<Reader>().frames = &pressedFrames;
    ApplicationLoopSettings settings;
    settings.maxFrames = 6;
    ApplicationLoop loop(backend, engine, settings);
    loop.SetFrameHook([](int frame, InputState& input) {
        if (frame == 2 || frame == 5) input.InjectTap({10, 10});
    });
    loop.Run();
    // Each tap shows up in the frame that injected it and is not seen as a new press in the next.
    EXPECT_EQ(pressedFrames, (std::vector<int>{2, 5}));
}

TEST(ApplicationLoop, WritesTheScreenshotOfTheAskedFrameOnly) {
    const std::string path = ::testing::TempDir() + "application_loop_shot.png";
    // Removes what an earlier run left, so that finding the file later proves this run wrote it.
    std::filesystem::remove(path);
    ScriptedBackend backend(Small());
    Engine engine;
    SceneObject& cameraObject = SceneObject::Create("Camera");
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    cameraObject.AddComponent<CameraComponent>();
    SceneObject::Create("Box").AddComponent<SpriteRenderer>("UI/Tile");
    ApplicationLoopSettings settings;
    settings.maxFrames = 4;
    settings.screenshotPath = path;
    settings.screenshotFrame = 3;
    ApplicationLoop loop(backend, engine, settings);
    loop.Run();
    EXPECT_TRUE(loop.WasScreenshotSaved());
    // Four frames run but only the one with the screenshot is built, because a headless backend
    // does not ask for the others.
    EXPECT_EQ(RenderSystem::Get().GetBuiltFrameCount(), 1u);
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(PngSize(path), std::make_pair(64, 48));
    std::filesystem::remove(path);
}

/// Wakes a picture on its first update, as a scene's start-up instantiates its scenery.
class SceneryMaker final : public Component {
public:
    void Update() override {
        // Without this guard each update would add another sprite, and an object that wakes during
        // a frame leaves that frame's picture incomplete.
        if (_made) return;
        _made = true;
        SceneObject::Create("Scenery").AddComponent<SpriteRenderer>("UI/Tile");
    }

private:
    bool _made = false;
};

TEST(ApplicationLoop, AWindowShowsNoFrameBeforeItsFirstWholePicture) {
    ScriptedBackend backend(Small());
    backend.window = true;
    Engine engine;
    SceneObject::Create("Director").AddComponent<SceneryMaker>();
    ApplicationLoop loop(backend, engine);
    const auto& render = RenderSystem::Get();

    // The maker adds its sprite during this update and there is no camera, so the frame runs but
    // is held back from the player.
    loop.RunFrame();
    EXPECT_FALSE(render.WasLastFrameComplete()) << "no camera yet: a blank frame";
    EXPECT_EQ(backend.presents, 0);

    SceneObject& cameraObject = SceneObject::Create("Camera");
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    cameraObject.AddComponent<CameraComponent>().isMain = true;
    loop.RunFrame();
    EXPECT_TRUE(render.WasLastFrameComplete());
    EXPECT_EQ(backend.presents, 1) << "the first whole picture is the first frame shown";

    // Once shown, the window shows every frame, even one whose new objects wake while it is drawn.
    SceneObject::Create("Late").AddComponent<SceneryMaker>();
    // The late maker's sprite wakes within this frame, so the picture is incomplete again, yet the
    // present count still goes from 1 to 2.
    loop.RunFrame();
    EXPECT_FALSE(render.WasLastFrameComplete());
    EXPECT_EQ(backend.presents, 2);
}

TEST(ApplicationLoop, WhileAWindowsRendererStartsOnlyFramesNobodyWouldSeeGoUndrawn) {
    ScriptedBackend backend(Small());
    backend.window = true;
    backend.rendererStarting = true;
    Engine engine;
    SceneObject::Create("Director").AddComponent<SceneryMaker>();
    ApplicationLoop loop(backend, engine);

    // Both frames lack a camera, so the predicate allows them to go undrawn and the renderer is
    // not waited for.
    loop.RunFrame();
    loop.RunFrame();
    EXPECT_EQ(backend.undrawn, 2) << "no camera yet: frames nobody is shown step on undrawn";
    EXPECT_EQ(backend.waits, 0);
    EXPECT_EQ(backend.presents, 0);

    SceneObject& cameraObject = SceneObject::Create("Camera");
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    cameraObject.AddComponent<CameraComponent>().isMain = true;
    // The picture is now whole, so the predicate refuses to skip it: Render counts its one wait,
    // draws, and the loop presents the result.
    loop.RunFrame();
    EXPECT_EQ(backend.waits, 1) << "the first whole picture waits for the renderer";
    EXPECT_EQ(backend.undrawn, 2);
    EXPECT_EQ(backend.presents, 1) << "and is the first frame shown";
}

TEST(ApplicationLoop, AWindowWhosePictureNeverSettlesStillShowsItsFrames) {
    ScriptedBackend backend(Small());
    backend.window = true;
    Engine engine;
    ApplicationLoop loop(backend, engine);
    // Starting at 1 runs one frame fewer than the limit. With no camera none of them is whole, so
    // none is presented; the next frame reaches the limit and is shown, and so is the one after
    // it, which gives 2.
    for (int i = 1; i < ApplicationLoop::MaxUnshownFrames; ++i) loop.RunFrame();
    EXPECT_EQ(backend.presents, 0);
    loop.RunFrame();
    loop.RunFrame();
    EXPECT_EQ(backend.presents, 2);
}

TEST(ApplicationLoop, DestroyingTheLoopDetachesTheBackend) {
    ScriptedBackend backend(Small());
    Engine engine;
    {
        // The inner scope ends the loop while engine and backend still live, so the null pointer
        // afterwards is the loop's own doing.
        ApplicationLoop loop(backend, engine);
        EXPECT_EQ(RenderSystem::Get().GetBackend(), &backend);
    }
    EXPECT_EQ(RenderSystem::Get().GetBackend(), nullptr);
}

}  // namespace
