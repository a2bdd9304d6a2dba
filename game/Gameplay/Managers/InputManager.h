#pragma once

#include "Structs/Enums/GameState.h"
#include "engine/Core/Component.h"

namespace Mirefold::Kavo2::Gameplay {

/// Turns a press of the right half of the screen into the strike side +1 and of the left half into
/// -1, published as "Input". On desktops the keys and controller buttons bound to the left and
/// right strikes (the player's settings; by default the arrow keys, A/D, the shoulders and the
/// d-pad) strike too. When the controller in use goes during a started run it notifies
/// "Input_OnGamepadLost", so that the run pauses. Strikes are made only while the run is started and nothing
/// holds the gameplay input block, a counter raised and lowered through "ToggleGameplayInputBlock" and
/// cleared by "ResetGameplayInputBlock". At most one "Input" per frame.
class InputManager final : public Engine::Component {
public:
    /// Whether anything holds the gameplay input block.
    bool IsInputBlocked() const { return _inputBlockCount > 0; }
    int GetInputBlockCount() const { return _inputBlockCount; }

    /// Raises the block (true) or lowers it (false); it never goes below 0, so an unmatched release
    /// is harmless.
    void ToggleInputBlock(bool block);
    void ResetInputBlock() { _inputBlockCount = 0; }

    /// The strike side of a press at `x` screen pixels: +1 right of the middle, -1 at or left of it.
    static int GetSide(float x, float screenWidth) { return x > screenWidth * 0.5f ? 1 : -1; }
    /// The side the player struck this frame (a press first, then keys and shoulders), or 0;
    /// whatever the run's state and the block. A press that the interface took (it reached a
    /// button or another control) is no strike.
    static int ReadStrikeSide();

    void OnEnable() override;
    void Update() override;

private:
    void OnGameStateChanged(Enums::GameState state) { _state = state; }

    int _inputBlockCount = 0;
    /// The run's state as last announced; taps outside `Started` are lost, not queued.
    Enums::GameState _state = Enums::GameState::Loading;
};

}  // namespace Mirefold::Kavo2::Gameplay
