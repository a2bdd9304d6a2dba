#pragma once

#include "engine/Core/Component.h"

#include <string>

namespace Mirefold::Kavo2::Scenes {

/// The revive offer, until the revive popup of the HUD takes over: while the hero waits for the
/// answer, Y (or a tap on the right half, or the controller's A button) revives for the gem
/// price when the player has the gems; N (a tap on the left half, the B button) declines. Without the gems
/// the offer can only be declined.
class RevivePrompt final : public Engine::Component {
public:
    bool IsWaiting() const { return _waiting; }
    const std::string& GetText() const { return _text; }

    void OnEnable() override;
    void Update() override;

private:
    void OnRevivePopup();
    void OnRevive(bool revived);

    bool _waiting = false;
    std::string _text;
};

}  // namespace Mirefold::Kavo2::Scenes
