#pragma once

#include "Extensions/Singleton.h"
#include "Structs/Enums/GameState.h"
#include "Structs/Reward.h"
#include "engine/Tween/Tween.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Mirefold::Engine::UI {
class RectTransform;
}

namespace Mirefold::Kavo2::UI {

namespace Popups {
class InfoPopup;
class MultiRewardInfoPopup;
class RewardsPopup;
}  // namespace Popups
namespace Menu::Items {
class ItemInfoPopup;
}  // namespace Menu::Items

class ScreenTransition;
class Toast;
class TransitionMaterial;

/// The interface's shared overlays, for the whole application: the toast, the full-screen
/// transition between the loading scene and the menu, the rewards popup that shows what the player
/// gains, the popups that explain a reward, the power banner's hook and the interface-wide input
/// block. A single-instance service on the persistent popup canvas, which holds the popups of
/// every screen and survives the switch between the menu and a run.
///
/// While active it listens to "ToggleInputBlock", "UI_OnToast", the fades of the application's
/// states, "OnEconomy_RewardsGained" and "OnPowerChangeNotification". It also keeps the keyboard
/// and gamepad focus away from a started run (arrows and Enter are the run's controls then) unless
/// a popup is open, and shows a toast each time a save fails to be written.
class UIManager final : public Extensions::Singleton<UIManager> {
public:
    // Scene data.
    Toast* toast = nullptr;
    /// The full-screen picture that draws the transition.
    ScreenTransition* transitionImage = nullptr;
    Popups::RewardsPopup* rewardsPopup = nullptr;
    Popups::MultiRewardInfoPopup* multiRewardInfoPopup = nullptr;
    Popups::InfoPopup* infoPopup = nullptr;
    Menu::Items::ItemInfoPopup* itemInfoPopup = nullptr;
    /// The power banner's opener, `PowerChangeNotification.InitializeAndOpen(previous, current)`,
    /// set by the menu that shows the banner; nothing is shown while it is empty.
    std::function<void(double previous, double current)> powerChangeNotification;
    /// Where popups made from templates go (above the screens, below the toast).
    Engine::UI::RectTransform* popupLayer = nullptr;

    /// Seconds one transition takes.
    static constexpr float TransitionDuration = 1.0f;

    /// Raises (true) or lowers (false) the interface-wide input block, a counter shared by the whole
    /// application (the engine's interface counter): lowering at 0 does nothing. While it is
    /// raised, buttons ignore presses unless they are marked to ignore the block.
    static void ToggleInputBlock(bool block);
    static bool IsInputBlocked();
    static int GetInputBlockCount();

    void ShowToast(const std::string& text);
    /// Explains what `rewards` are: several in the bundle popup, one item in the item sheet,
    /// anything else in the info popup; nothing for none.
    void ShowInfoPopup(const std::vector<Structs::Reward>& rewards);
    /// Adds `reward` to the rewards popup (which opens on the first one).
    void ShowRewardPopup(Structs::RewardPtr reward);
    /// Plays the full-screen transition over 1 s: covering the screen (`fadeOut`), or revealing it.
    /// The matching flag of the application's state machine is cleared at the start and set at the
    /// end.
    void StartScreenTransition(bool fadeOut);
    /// "_Transition" of the transition's own material: 1 = clear, 0 = covered.
    float GetTransition() const;
    bool IsTransitionPlaying() const { return _transitionTween.IsActive(); }
    /// The transition's own material, a copy made when the service woke.
    const std::shared_ptr<TransitionMaterial>& GetTransitionMaterial() const { return _transitionMaterial; }

protected:
    void Initialize() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnToast(const std::string& text) { ShowToast(text); }
    void OnFadingOutFromLoadingScene() { StartScreenTransition(true); }
    void OnFadingInToMainMenu() { StartScreenTransition(false); }
    void OnPowerChangeNotification(double previous, double current);
    void OnGameStateChanged(Enums::GameState state);
    void OnOpenPopupCountChanged(int count);
    void SetTransition(float value);
    void UpdateKeyboardNavigation() const;
    void ReportFailedSaves();

    std::shared_ptr<TransitionMaterial> _transitionMaterial;
    Engine::Tween _transitionTween;
    Enums::GameState _gameState = Enums::GameState::Loading;
    int _openPopupCount = 0;
    /// Failed saves already told to the player.
    int _reportedSaveFailures = 0;
};

}  // namespace Mirefold::Kavo2::UI
