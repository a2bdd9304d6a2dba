#pragma once

#include "engine/Core/Component.h"

namespace Mirefold::Kavo2::Scenes {

/// A simple scripted player for headless runs, tests and benchmarks: while the hero stands idle in
/// a started run, it taps the half of the screen of a lane whose head enemy is marked (the right
/// lane first), like a player would; it answers the revive offer with `revives`, and steps through
/// a tutorial the way the lesson asks. Taps go through the platform's input, so the run's own
/// rules (the input block, one strike per frame) apply to them.
class RunBot final : public Engine::Component {
public:
    bool revives = false;

    int GetTapCount() const { return _taps; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnRevivePopup();
    void Tap(int side);

    int _taps = 0;
    int _lastTapFrame = -1;
    bool _answeredRevive = false;
};

}  // namespace Mirefold::Kavo2::Scenes
