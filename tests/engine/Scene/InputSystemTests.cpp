/*
 * Drives injected and queued input through engine frames and compares what components see in their
 * updates. A probe component writes one journal line per Update, so a journal reads as a
 * frame-by-frame history of presses and releases. The tests differ in whether the input arrives
 * before a frame begins, after it has begun, or through the queue.
 */
#include "engine/Core/Engine.h"
#include "engine/Core/SceneObject.h"
#include "engine/Scene/Input.h"
#include "engine/Scene/InputSystem.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Mirefold::Engine;

namespace {

/// Writes what `Input` answers in every Update.
class InputProbe : public Component {
public:
    explicit InputProbe(std::vector<std::string>& journal) : _journal(journal) {}
    // A line is added even when nothing happened, so the journal's index is the frame's index. The
    // words are appended in a fixed order, which the expected strings must follow.
    void Update() override {
        std::string line;
        if (Input::WasPrimaryPressedThisFrame()) line += "down ";
        if (Input::WasPrimaryReleasedThisFrame()) line += "up ";
        if (Input::GetKeyDown(Key::Space)) line += "space ";
        if (Input::GetGamepadButtonDown(GamepadButton::A)) line += "pad ";
        _journal.push_back(line);
    }

private:
    std::vector<std::string>& _journal;
};

TEST(InputSystem, AnInjectedTapIsPressedInTheNextFrameAndReleasedInTheOneAfter) {
    Engine engine;
    std::vector<std::string> journal;
    SceneObject::Create("Probe").AddComponent<InputProbe>(journal);
    InputSystem::Get().InjectTap({300, 200});
    InputSystem::Get().InjectKeyPress(Key::Space);
    InputSystem::Get().InjectGamepadPress(GamepadButton::A);
    engine.RunFrames(3);
    // The primary press shows up as released one frame later, and the third frame is empty. The
    // journal has no words for key or button releases.
    EXPECT_EQ(journal, (std::vector<std::string>{"down space pad ", "up ", ""}));
    EXPECT_EQ(Input::GetPointerPosition(), Vector2(300, 200));
}

TEST(InputSystem, AFrameBegunByTheLoopIsNotBegunAgain) {
    Engine engine;
    std::vector<std::string> journal;
    SceneObject::Create("Probe").AddComponent<InputProbe>(journal);
    InputSystem& input = InputSystem::Get();
    // Beginning the frame by hand stands for the loop's own call. If RunFrames began another one,
    // the tap would no longer count as pressed in this frame.
    input.BeginFrame();
    EXPECT_TRUE(input.HasFrameBegun());
    input.InjectTap({1, 1});  // after the frame began: applies at once
    engine.RunFrames(1);
    EXPECT_FALSE(input.HasFrameBegun());
    EXPECT_EQ(journal, (std::vector<std::string>{"down "}));
}

TEST(InputSystem, ATapQueuedDuringAFrameIsPressedInTheNextOneForEveryComponent) {
    Engine engine;
    std::vector<std::string> journal;
    SceneObject::Create("Probe").AddComponent<InputProbe>(journal);
    InputSystem& input = InputSystem::Get();
    input.BeginFrame();
    // Unlike InjectTap in the test above, QueueTap holds the press back even though the frame has
    // already begun.
    input.QueueTap({1, 1});
    EXPECT_FALSE(Input::WasPrimaryPressedThisFrame()) << "not in the frame that queued it";
    engine.RunFrames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"", "down "}));
}

// No Engine is created here, so the static queries must answer with false and a default position
// instead of relying on a live input system.
TEST(Input, WithoutAnEngineNothingIsPressed) {
    EXPECT_FALSE(Input::WasPrimaryPressedThisFrame());
    EXPECT_FALSE(Input::GetKey(Key::A));
    EXPECT_EQ(Input::GetPointerPosition(), Vector2());
}

}  // namespace
