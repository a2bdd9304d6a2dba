/*
 * Checks how InputManager turns taps, keys and gamepad buttons into a strike side, -1 for left and
 * 1 for right, sent as ObserverEvent::Input. The fixture sets up an engine with an ObserverService
 * and an InputManager and collects the sent sides in `sides`. The tests set the game state and the
 * input block by notification, inject an input and then run a frame, since the manager reads
 * inputs during frames. A strike goes out only in GameState::Started and while nobody holds the
 * block.
 */
#include "Gameplay/Managers/InputManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "engine/Core/Engine.h"
#include "engine/Core/SceneObject.h"
#include "engine/Scene/InputSystem.h"
#include "engine/Scene/RenderSystem.h"

#include <gtest/gtest.h>

#include <vector>

using Mirefold::Kavo2::Enums::GameState;
using Mirefold::Kavo2::Gameplay::InputManager;
using Mirefold::ObserverSystem::Handler;
using Mirefold::ObserverSystem::ObserverEvent;
using Mirefold::ObserverSystem::ObserverService;

namespace {

class InputManagerTest : public ::testing::Test {
protected:
    InputManagerTest() {
        // A width of 1280 puts the middle at 640, and the pixel positions in the tests rely on it.
        Mirefold::Engine::RenderSystem::Get().SetScreenSize(1280, 720);
        // The service comes first because the subscription below goes through
        // ObserverService::instance.
        Mirefold::Engine::SceneObject::Create("Services").AddComponent<ObserverService>();
        input = &Mirefold::Engine::SceneObject::Create("Input").AddComponent<InputManager>();
        // The handler is registered under this fixture and the number 1; the gamepad test adds a
        // second one under the number 2.
        ObserverService::instance->Subscribe(
            ObserverEvent::Input, Handler<int>::Bind(this, 1, [this](int side) { sides.push_back(side); }));
        engine.RunFrames(1);
    }

    void SetState(GameState state) {
        ObserverService::instance->Notify(ObserverEvent::Gameplay::OnGameStateChanged, state);
    }
    // True adds one hold and false takes one away, so calls have to come in pairs to open the
    // input again.
    void Block(bool block) {
        ObserverService::instance->Notify(ObserverEvent::ToggleGameplayInputBlock, block);
    }

    /// Taps at `x` pixels and runs the frame that reads it.
    void TapAt(float x) {
        Mirefold::Engine::InputSystem::Get().InjectTap({x, 360});
        engine.RunFrames(1);
    }

    // Members are initialised before the constructor's body runs, so the engine exists by the time
    // scene objects are created there.
    Mirefold::Engine::Engine engine{{.rethrowExceptions = true}};
    InputManager* input = nullptr;
    std::vector<int> sides;
};

}  // namespace

TEST_F(InputManagerTest, TheMiddleOfTheScreenCountsAsLeftAndOnePixelRightOfItAsRight) {
    SetState(GameState::Started);
    // 640 is exactly half of 1280 and still gives -1; 641 is the first pixel that gives 1. The
    // other two taps lie near the edges.
    TapAt(640);
    TapAt(641);
    TapAt(10);
    TapAt(1270);
    EXPECT_EQ(sides, (std::vector<int>{-1, 1, -1, 1}));
}

TEST_F(InputManagerTest, TapsOutsideAStartedRunAreLostNotQueued) {
    // A tap at 900 would be a strike to the right in a started run, so any entry in `sides` means
    // that one of these states let it through.
    for (GameState state :
         {GameState::Loading, GameState::AutoPlay, GameState::Starting, GameState::GameOver}) {
        SetState(state);
        TapAt(900);
    }
    EXPECT_TRUE(sides.empty());
    SetState(GameState::Started);
    // No new tap is made before this frame, so only one kept from the earlier states could add a
    // side.
    engine.RunFrames(1);
    EXPECT_TRUE(sides.empty()) << "a tap made before the start is not replayed";
}

TEST_F(InputManagerTest, TheBlockCountsItsHoldersAndNeverGoesBelowZero) {
    SetState(GameState::Started);
    // The count goes 1, 2, 1, so the tap still meets a block although one holder has let go.
    Block(true);
    Block(true);
    Block(false);
    TapAt(900);
    EXPECT_TRUE(sides.empty());
    Block(false);
    EXPECT_FALSE(input->IsInputBlocked());
    // One release too many leaves the count at 0. At -1 the next hold would only bring it back to
    // 0 and would block nothing.
    Block(false);
    EXPECT_EQ(input->GetInputBlockCount(), 0);
    TapAt(900);
    EXPECT_EQ(sides, (std::vector<int>{1}));
}

TEST_F(InputManagerTest, AResetAtTheNextRunClearsAHoldLeftOverFromTheLastOne) {
    SetState(GameState::Started);
    Block(true);
    SetState(GameState::GameOver);
    // The reset takes the place of the missing Block(false), so the new run does not begin with
    // dead controls.
    ObserverService::instance->Notify(ObserverEvent::ResetGameplayInputBlock);
    SetState(GameState::Started);
    TapAt(100);
    EXPECT_EQ(sides, (std::vector<int>{-1}));
}

TEST_F(InputManagerTest, KeysAndShouldersStrikeButOnlyOneInputIsSentPerFrame) {
    SetState(GameState::Started);
    auto& system = Mirefold::Engine::InputSystem::Get();
    system.InjectKeyPress(Mirefold::Engine::Key::Left);
    engine.RunFrames(1);
    system.InjectGamepadPress(Mirefold::Engine::GamepadButton::RightShoulder);
    engine.RunFrames(1);
    // The key and the tap arrive in the same frame, so together they may add only one side: the
    // tap at 100 lies left of the middle and gives -1.
    system.InjectKeyPress(Mirefold::Engine::Key::D);
    system.InjectTap({100, 360});
    engine.RunFrames(1);
    EXPECT_EQ(sides, (std::vector<int>{-1, 1, -1})) << "the tap wins over the key in the same frame";
}

TEST_F(InputManagerTest, TheControllerInUseGoingDuringARunIsAnnouncedOnce) {
    int lost = 0;
    ObserverService::instance->Subscribe(ObserverEvent::OnGamepadLost,
                                         Handler<>::Bind(this, 2, [&lost] { ++lost; }));
    auto& system = Mirefold::Engine::InputSystem::Get();
    // Delivers several device events within one input frame, then runs an engine frame so that the
    // manager sees them. The state's own BeginFrame has to come before the events are applied.
    const auto feed = [&](auto events) {
        system.BeginFrame([&](Mirefold::Engine::InputState& state) {
            state.BeginFrame();
            events(state);
        });
        engine.RunFrames(1);
    };
    // Both controllers are connected, but only number 3 presses a button, which makes it the one
    // in use.
    feed([](auto& state) {
        state.OnGamepadConnected(3);
        state.OnGamepadConnected(5);
        state.OnGamepadButton(Mirefold::Engine::GamepadButton::A, true, 3);
    });
    feed([](auto& state) { state.OnGamepadDisconnected(3); });  // in the menu: nothing to pause
    EXPECT_EQ(lost, 0);
    SetState(GameState::Started);
    // Number 3 is back, yet the press on number 5 hands the use over to that one; the shoulder
    // also strikes to the right.
    feed([](auto& state) {
        state.OnGamepadConnected(3);
        state.OnGamepadButton(Mirefold::Engine::GamepadButton::RightShoulder, true, 5);
    });
    EXPECT_EQ(sides, std::vector<int>{1});
    feed([](auto& state) { state.OnGamepadDisconnected(3); });  // not the one in use
    EXPECT_EQ(lost, 0);
    Block(true);  // a popup is open: the run still must not go on without its controller
    feed([](auto& state) { state.OnGamepadDisconnected(5); });
    // A further frame without events would raise the count to 2 if the loss were announced as long
    // as it lasts.
    feed([](auto&) {});
    EXPECT_EQ(lost, 1);
}
