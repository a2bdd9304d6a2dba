#pragma once

#include "UI/Popups/CustomPopup.h"

namespace Mirefold::Engine::UI {
class Image;
class Label;
}  // namespace Mirefold::Engine::UI

namespace Mirefold::Kavo2::UI::Gameplay {

/// The second chance when the hero falls with revives left: revive for gems (the price on the gem
/// button) or by watching an advert, or decline. Every close decides: "Gameplay_OnRevive" with
/// whether the player paid for the revive. Unanswered, the offer runs out after `timerSeconds`. The
/// run stands still meanwhile (the run sets the game's
/// speed to 0), so everything here runs on real time. Kept in the HUD and reused.
class RevivePopup final : public Popups::CustomPopup {
public:
    // Scene data.
    Engine::UI::Label* gemTmp = nullptr;
    /// Seconds of real time the offer stands before it is declined by itself; 0: until answered.
    float timerSeconds = 0;
    /// The ring that empties as the offer runs out (radial fill), and the seconds left on it.
    Engine::UI::Image* timerFill = nullptr;
    Engine::UI::Label* timerTmp = nullptr;

    /// Shows the revive's gem price and opens.
    void Open() override;
    /// Spends the price when the player has it and revives; otherwise the economy's toast tells
    /// the player and the offer stays.
    void OnClickGem();
    /// The base close, then "Gameplay_OnRevive" with whether the revive was paid.
    void Close() override;

    bool IsRevived() const { return _revived; }

    void OnEnable() override;
    void OnDestroy() override;

private:
    void OnAdSuccess();
    /// A decision made elsewhere (a scripted player) closes the offer without deciding again.
    void OnReviveDecided(bool revived);

    bool _revived = false;
    bool _deciding = false;
    Engine::Tween _timerTween;
};

}  // namespace Mirefold::Kavo2::UI::Gameplay
