#pragma once

#include "Extensions/Singleton.h"
#include "engine/Core/Handle.h"
#include "engine/Tween/Sequence.h"

#include <string>
#include <string_view>
#include <vector>

namespace Mirefold::Engine {
class CameraComponent;
class SceneObject;
}  // namespace Mirefold::Engine
namespace Mirefold::Engine::UI {
class Image;
class Label;
class OpacityGroup;
class RectTransform;
}  // namespace Mirefold::Engine::UI
namespace Mirefold::Kavo2::UI::Popups {
class CustomPopup;
class PowerChangeNotification;
}  // namespace Mirefold::Kavo2::UI::Popups

namespace Mirefold::Kavo2::UI::Menu {

class TopBar;

/// The main menu between runs: the chapter and sub-stage (or the trial that opens the next
/// chapter), the play or trial button with the energy a run costs, the feature buttons and the
/// top bar. It never starts a run: the play and trial buttons announce "UI_OnPlayPressed" and
/// "UI_OnTrialPressed", and the menu follows the application's states ("OnMetaStateBegin_...").
/// A single-instance service on the menu's canvas.
class MenuUIManager final : public Extensions::Singleton<MenuUIManager> {
public:
    // Scene data.
    /// Where popups made from templates go; the popup canvas's layer of `UIManager` when unset.
    Engine::UI::RectTransform* popupCanvas = nullptr;
    /// The menu overlay.
    Engine::UI::OpacityGroup* cg = nullptr;
    TopBar* topBar = nullptr;
    Engine::UI::Label* chapterTmp = nullptr;
    Engine::UI::Label* substageTmp = nullptr;
    /// The trial's title.
    Engine::UI::Label* trialTmp = nullptr;
    Engine::SceneObject* playButtonGo = nullptr;
    Engine::SceneObject* trialButtonGo = nullptr;
    Engine::UI::Label* energyPerPlayTmp = nullptr;
    /// The energy screen, kept and opened again; made from the first registered of
    /// `energyPopupTemplates` when the menu first needs it.
    Popups::CustomPopup* energyPopup = nullptr;
    std::vector<std::string> energyPopupTemplates;
    /// Templates of the feature screens, instantiated each time (the first registered name).
    std::vector<std::string> itemPopup;
    std::vector<std::string> summonPopup;
    std::vector<std::string> talentPopup;
    Engine::UI::Image* playButtonGlow = nullptr;
    Engine::UI::Label* trialUnlockTmp = nullptr;
    /// The menu's scene content, hidden while a full-screen popup covers it.
    Engine::SceneObject* mainMenuGo = nullptr;
    /// The power banner (also handed to `UIManager`).
    Popups::PowerChangeNotification* powerChangeNotification = nullptr;
    /// Development preview only: show the menu even before the first lesson is done.
    bool requireInitialTutorial = true;

    static constexpr float FadeDuration = 0.5f;
    static constexpr float LabelOpacity = 0.8f;
    static constexpr std::string_view CommunitySettingsPath = "RemoteConfigSettings/CommunitySettings";

    Engine::UI::RectTransform* PopupCanvas() const;

    void ToggleCg(bool active);
    /// Stops the running button animation and plays the glow and bounce on `button`.
    void AnimateButton(Engine::SceneObject& button);
    /// `AnimateButton` on the trial button on a trial, else on the play button.
    void OnAnimatePlayButton();
    /// Raises or lowers the top bar's block counter.
    void ToggleTopBarInputBlock(bool block);
    /// Opens the community chat's invite link (the setting "discordUrl" of the community settings)
    /// in the system's browser. Only an https link is opened; anything else is logged and refused.
    bool OpenDiscord();
    /// The community link of the settings (empty when the record is missing).
    static std::string GetDiscordUrl();
    /// Opens `url` in the browser when `IsSafeLink`; anything else is logged and refused.
    static bool OpenSafeLink(const std::string& url);
    /// Whether `url` may be handed to the browser: https, a host, no spaces or control characters.
    static bool IsSafeLink(std::string_view url);

    /// Opens a new copy of the first registered template of `templates` under `PopupCanvas`,
    /// unless the copy opened last from them is still open. The copy, or null.
    Popups::CustomPopup* OpenScreen(const std::vector<std::string>& templates,
                                    Engine::Handle<Popups::CustomPopup>& last);
    /// Opens the energy screen (made once, then reused).
    void OpenEnergyPopup();

    bool IsMenuShown() const;

protected:
    void Initialize() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void OnStartGame() { ToggleCg(false); }
    void OnFadingInToMainMenu();
    void OnOpenItemPopup() { OpenScreen(itemPopup, _lastItemPopup); }
    void OnOpenSummonPopup() { OpenScreen(summonPopup, _lastSummonPopup); }
    void OnOpenTalentPopup() { OpenScreen(talentPopup, _lastTalentPopup); }
    void OnFullscreenPopupOpen() { ShowScene(false); }
    void OnFullscreenPopupClose() { ShowScene(true); }
    void ShowScene(bool shown);
    /// The top bar and the power banner go onto the popup canvas, above its popups.
    void RaiseOverPopups();
    void ResetButtons();
    bool IsTrial() const;

    Engine::Sequence _cgSequence;
    Engine::Sequence _playButtonSequence;
    Engine::Handle<Engine::CameraComponent> _mainCam;
    Engine::Handle<Popups::CustomPopup> _lastItemPopup, _lastSummonPopup, _lastTalentPopup;
    Engine::Handle<Popups::CustomPopup> _energyPopup;
    std::vector<Engine::Handle<Engine::SceneObject>> _raised;
};

}  // namespace Mirefold::Kavo2::UI::Menu
