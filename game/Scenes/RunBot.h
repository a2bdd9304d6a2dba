#pragma once

#include "Structs/Enums/TutorialType.h"
#include "engine/Core/Component.h"
#include "engine/Core/Handle.h"

#include <string>
#include <utility>
#include <vector>

namespace Mirefold::Kavo2::Gameplay {
class Enemy;
}

namespace Mirefold::Kavo2::Scenes {

/// A simple scripted player for headless runs, tests and benchmarks: while the hero stands idle in
/// a started run, it taps the half of the screen of a lane whose head enemy is marked (the right
/// lane first), like a player would; it answers the revive offer with `revives`, and during a lesson
/// taps only the lesson's button towards its enemy, as the lesson asks; at the end of a run it claims the
/// rewards (or continues). Taps go through the platform's input, so the run's own rules (the input block,
/// one strike per frame) apply to them.
class RunBot final : public Engine::Component {
public:
    bool revives = false;
    /// Taps lanes; off, the bot only answers the revive offer.
    bool taps = true;
    /// Frame ranges [first, last] in which it taps no lane: the hero is left to the enemies.
    std::vector<std::pair<int, int>> rest;
    /// When set, the bot writes each tap it makes to this file as an input script's action, one a
    /// line, and leaves the revive offer and the end of a run to the script played with it: a
    /// session of lane taps and lessons to be replayed without the bot.
    std::string tapLogFile;

    int GetTapCount() const { return _taps; }

    void OnEnable() override;
    void Update() override;

private:
    void OnRevivePopup();
    void OnTutorialPopup(Gameplay::Enemy* enemy, Enums::TutorialType type);
    void OnTutorialPopupClose() { _lesson = {}; }
    void Tap(int side);
    bool IsResting() const;
    /// Notes a tap made this frame in the tap log: `action` is the action's members.
    void NoteTap(const std::string& action) const;
    /// Answers the HUD's end-of-run and lesson popups through their buttons; true while one is open.
    bool AnswerPopups();
    /// Taps the interface's element at `path` the next frame; false when a tap could not click it.
    static bool TapElement(const std::string& path);

    int _taps = 0;
    static constexpr int LessonReadingFrames = 40;
    int _lastTapFrame = -1;
    /// The first frame of the lesson's current step that takes taps.
    int _lessonReadyFrame = -1;
    bool _answeredRevive = false;
    /// The enemy of the lesson being taught: the only one a tap may go to meanwhile.
    Engine::Handle<Gameplay::Enemy> _lesson;
};

}  // namespace Mirefold::Kavo2::Scenes
