#pragma once

#include "Scenes/RunOptions.h"
#include "Structs/Enums/GameState.h"
#include "engine/Core/Component.h"

#include <string>

namespace Mirefold::Kavo2::Scenes {

/// Starts and restarts runs in the main scene while the application's menus are not there yet:
/// it announces the application states the run listens to ("OnMetaStateBegin_FadingInToMainMenu",
/// "OnMetaStateBegin_MainMenu", "Gameplay_OnGameplayType", "OnMetaStateBegin_Gameplay") exactly as
/// the menus will, saves the dirty records and reports the run's start to analytics (the energy a
/// run costs is the menu's to take). In the demonstration a tap, Enter, Space or the controller's A or Start
/// button starts a run; a run is left through the end-of-run popup (`LeaveRun`), back to the demonstration
/// (and with the bot straight on to the next run). A chapter chosen in `options.stage` is played on its own
/// scenery. With `quitWhenOver` the game quits once a run's end has been shown.
class RunDirector final : public Engine::Component {
public:
    RunOptions options;

    /// What the director asks of the player now; empty while a run is being played.
    const std::string& GetText() const { return _text; }
    int GetRunsEnded() const { return _runsEnded; }
    /// Whether the last run ended with the portal destroyed.
    bool WasLastRunWon() const { return _lastRunWon; }

    /// The end-of-run popup was claimed or continued: back to the menu's demonstration; with the bot
    /// straight on to the next run; with `quitWhenOver` the game quits.
    void LeaveRun();

    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    /// "OnMetaStateBegin_FadingInToMainMenu", and the scenery of the chapter the runs play.
    void FadeInMenu();
    void StartDemonstration();
    void StartRun();
    void OnGameStateChanged(Enums::GameState state) { _state = state; }
    void OnGameOver(bool trial, float progress, float delay);
    static bool WasStartPressed();

    Enums::GameState _state = Enums::GameState::Loading;
    bool _runOver = false;
    double _overTime = 0.0;
    float _overDelay = 0.0f;
    bool _lastRunWon = false;
    bool _lastRunTrial = false;
    int _runsEnded = 0;
    std::string _text;
};

}  // namespace Mirefold::Kavo2::Scenes
