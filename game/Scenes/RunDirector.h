#pragma once

#include "Scenes/RunOptions.h"
#include "engine/Core/Component.h"

#include <string>

namespace Mirefold::Kavo2::Scenes {

/// The development options' part in the application's flow, which is otherwise the state
/// machine's (`MetaManager`): a chosen stage is played run after run, on its own scenery; with `Start::Run`,
/// each time the menu is reached (the first time only, unless the bot plays) it presses what the menu's
/// button would: the trial when one is due (or asked for with `trial`), otherwise play, which
/// spends the energy; the bot claims the end-of-run popup itself (`RunBot`). With `quitWhenOver`
/// the game quits once the bot's claim takes the flow back to the menu, or, without the bot, once
/// the end of the run has been shown a moment.
class RunDirector final : public Engine::Component {
public:
    RunOptions options;
    /// Seconds the end of a run stays on screen, after its popup's own delay, before a headless run
    /// without the bot quits.
    static constexpr float EndShowSeconds = 1.5f;

    int GetRunsEnded() const { return _runsEnded; }
    /// Whether the last run ended with the portal destroyed.
    bool WasLastRunWon() const { return _lastRunWon; }

    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void OnGameOver(bool trial, float progress, float delay);
    void OnFadingInToMainMenu();
    void PressMenuButton();

    bool _pressed = false;
    bool _trialPressed = false;
    bool _runOver = false;
    double _overTime = 0.0;
    float _overDelay = 0.0f;
    bool _lastRunWon = false;
    int _runsEnded = 0;
};

}  // namespace Mirefold::Kavo2::Scenes
