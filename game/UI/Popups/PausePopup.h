#pragma once

#include "UI/Popups/CustomPopup.h"

namespace Mirefold::Engine::UI {
class Label;
class OpacityGroup;
}  // namespace Mirefold::Engine::UI

namespace Mirefold::Kavo2::UI::Gameplay {

/// The run's pause: the game stands still (speed 0) and the run's taps are blocked while it is
/// open; resuming counts 3, 2, 1 on real time before the game moves again at the speed it had, and
/// giving up ends the run ("Gameplay_OnGiveUp"). The panel also carries the sound, music and
/// vibration switches. Opens only once the first lesson is done and never while the hero dies.
class PausePopup final : public Popups::CustomPopup {
public:
    static constexpr float CountdownDuration = 3;

    // Scene data.
    Engine::UI::Label* chapterTmp = nullptr;
    Engine::UI::Label* countTmp = nullptr;
    Engine::UI::OpacityGroup* contentCg = nullptr;

    void Open() override;
    /// Starts the countdown that resumes the run; ignored while counting down.
    void OnContinue();
    /// Ends the run; ignored while counting down.
    void OnGiveUp();

    bool IsCountingDown() const { return _countingDown; }
    /// The game's speed when it was paused.
    float GetPausedTimeScale() const { return _timeScale; }

    void OnDestroy() override;

private:
    float _timeScale = 1;
    Engine::Sequence _sequence;
    bool _countingDown = false;
};

}  // namespace Mirefold::Kavo2::UI::Gameplay
