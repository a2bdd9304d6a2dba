#pragma once

#include "Extensions/Singleton.h"
#include "Structs/Enums/DamageType.h"
#include "Structs/Enums/GameState.h"
#include "Structs/Enums/TutorialType.h"
#include "engine/Core/Color.h"
#include "engine/Core/Subscriptions.h"
#include "engine/Core/Vector.h"
#include "engine/Tween/Sequence.h"
#include "engine/Tween/Tween.h"

#include <functional>
#include <string>

namespace Mirefold::Engine {
class CameraComponent;
class SceneObject;
}  // namespace Mirefold::Engine
namespace Mirefold::Engine::UI {
class Canvas;
class Image;
class Label;
class OpacityGroup;
class RectTransform;
}  // namespace Mirefold::Engine::UI
namespace Mirefold::Kavo2::Gameplay {
class Enemy;
}

namespace Mirefold::Kavo2::UI::Gameplay {

class EndGamePopup;
class PausePopup;
class RevivePopup;
class TutorialPopup;

/// Where the rune lies relative to the screen, as the edge arrows last showed it.
enum class RuneVisibility { OutLeft = 0, OutRight = 1, In = 2 };

/// The run's head-up display: the portal's hit-point bar with the trailing bar that drains behind
/// it, the stagger bar, one view per skill, the damage numbers of every hit (stacked when hits land
/// at the same place), the splash words of a rune blast, a cheated death and a revive, the arrows at
/// the screen's edges that point to a rune lying off screen, and the pause button. It opens the
/// run's popups (end of run, revive, tutorial) and never calls the run's logic: it only listens.
///
/// While the run is started the window losing its focus or being minimised opens the pause popup,
/// so a run is never played on unattended; only the popup resumes it. Escape and the gamepad's
/// Start pause too.
class GameplayUIManager final : public Extensions::Singleton<GameplayUIManager> {
public:
    /// Full widths of the hit-point bars and of the stagger bar, canvas units.
    static constexpr float BarWidth = 1076;
    static constexpr float StaggerBarWidth = 880;

    // Scene data.
    Engine::UI::Canvas* canvas = nullptr;
    Engine::UI::Image* mainHpFill = nullptr;
    Engine::UI::Image* secondaryHpFill = nullptr;
    Engine::UI::Image* staggerFill = nullptr;
    Engine::UI::RectTransform* skillsParent = nullptr;
    /// Where skill projectiles land (the portal's bar).
    Engine::UI::RectTransform* skillHitTransform = nullptr;
    /// Where rune projectiles land (the stagger bar).
    Engine::UI::RectTransform* staggerHitTransform = nullptr;
    Engine::UI::OpacityGroup* hudCg = nullptr;
    EndGamePopup* endGamePopup = nullptr;
    RevivePopup* revivePopup = nullptr;
    /// Template paths of the rune projectile and of its burst.
    std::string runeHitEffectTemplate;
    std::string runeHitEffectExplosionTemplate;
    Engine::SceneObject* leftRuneTracker = nullptr;
    Engine::SceneObject* rightRuneTracker = nullptr;
    /// The rune on the street, tracked by the arrows while it is active.
    Engine::SceneObject* runeGo = nullptr;
    Engine::UI::Label* splashTmp = nullptr;
    /// Template path of a damage number.
    std::string floatingTmp;
    /// Where damage numbers and bursts go: a layer of the canvas that covers it, under the run's
    /// popups (the canvas itself when unset).
    Engine::UI::RectTransform* effectsParent = nullptr;
    TutorialPopup* tutorialPopup = nullptr;
    /// Opened by the pause button and when the window loses its focus during a run.
    PausePopup* pausePopup = nullptr;

    Engine::UI::Canvas* GetCanvas() const { return canvas; }
    Engine::UI::RectTransform* GetSkillHitTransform() const { return skillHitTransform; }

    /// Stops a running splash and plays `text` big in the middle, `yOffset` units from it, on
    /// unscaled time; with `shake` the camera shakes too.
    void PlaySplashText(const std::string& text, Engine::Color color, bool shake, float yOffset);
    /// Shows or hides the whole HUD canvas.
    void ToggleCanvas(bool active);
    /// Fades the HUD in (bars reset) or out over 0.5 s.
    void ToggleHud(bool active);
    /// Both hit-point bars full, the stagger bar empty, both rune arrows hidden.
    void ResetBars();

    void UpdateHp(double current, double max);
    void UpdateStagger(float current, float max);
    /// A struck rune's world position: a projectile flies from it to the stagger bar.
    void OnRuneHit(Engine::Vector3 runePosition);
    /// Where the next damage numbers appear (a world position).
    void OnDamageContextPosition(Engine::Vector3 worldPosition);
    void OnDealDamage(double damage, Enums::DamageType type, bool crit, bool showFloatingText);

    /// Flies an effect of `projectileTemplate` from `fromScreen` (pixels) to `target` along the shared
    /// projectile path towards the hero's side; once it lands it goes back to the pool after
    /// `linger` seconds and `landed` runs. False when nothing could fly.
    bool FlyProjectile(const std::string& projectileTemplate, Engine::Vector2 fromScreen,
                       Engine::UI::RectTransform& target, float linger, std::function<void()> landed);
    /// A burst of `burstTemplate` on the HUD at `target`'s place: it pops and fades, then goes back
    /// to the pool.
    void PlayBurst(const std::string& burstTemplate, const Engine::UI::RectTransform& target);

    /// The colour of a damage number of `type`.
    static Engine::Color GetDamageColor(Enums::DamageType type, bool crit);

    // What the HUD shows now (tests and the dumps).
    bool IsGameStarted() const { return _gameStarted; }
    RuneVisibility GetRuneVisibility() const { return _runeVisibility; }
    Engine::Vector3 GetDamageContextPosition() const { return _damageContextPosition; }
    int GetFloatingTextCount() const { return _floatingTextCount; }
    float GetSecondaryHpFillTarget() const { return _secondaryHpFillTarget; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

private:
    void OnGameStateChanged(Enums::GameState state);
    void OnFadingInToMainMenu() { ToggleCanvas(false); }
    void OnSkillInitialized(std::string id);
    void OnRevive(bool revived);
    void OnGameOver(bool isTrial, float progress, float delay);
    void OnRevivePopup();
    void OnPortalStaggered();
    void OnPlayerCheatDeath();
    void OnTutorialPopup(Kavo2::Gameplay::Enemy* enemy, Enums::TutorialType type);
    void OnTutorialPopupClose();
    void SubscribeRun();
    void UpdateRuneTrackers();
    /// The pause popup, when the run is started and nothing else holds the screen: the window lost
    /// its focus, the game went to the background or the controller in use went.
    void PauseUnattended();
    /// Screen pixels to the canvas's units, from its bottom-left corner.
    Engine::Vector2 ScreenToCanvas(Engine::Vector3 screen) const;
    Engine::Transform* GetEffectsParent() const;
    void SetWidth(Engine::UI::Image* image, float width) const;
    float GetWidth(const Engine::UI::Image* image) const;

    float _secondaryHpFillTarget = BarWidth;
    float _secondaryHpFillVelocity = 0;
    bool _gameStarted = false;
    RuneVisibility _runeVisibility = RuneVisibility::In;
    Engine::Sequence _splashTextSequence;
    Engine::Vector3 _damageContextPosition{0, 0, 0};
    int _floatingTextCount = 0;
    bool _popupOpenLastFrame = false;
    Engine::Tween _staggerFillTween;
    Engine::Tween _hudFadeTween;
    Engine::CameraComponent* _mainCam = nullptr;
    /// The started run's own subscriptions, from `Started` to the next `AutoPlay`.
    Engine::Subscriptions _runSubscriptions;
};

}  // namespace Mirefold::Kavo2::UI::Gameplay
